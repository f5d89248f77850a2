// qrfac, qrsolv and lmpar checked against the equations that define their outputs.
#include <ostream>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "fitting/euclidean_norm.h"
#include "fitting/levenberg_marquardt_parameter.h"
#include "fitting/qr_factorisation.h"
#include "fitting/qr_solve.h"

namespace quorv {
namespace {

// One parameter set for the suite; PrintTo and the name generator at the instantiation both show
// only its name.
struct Shape {
    const char* name;
    std::size_t m, n;
    bool rankDeficient;  // column 1 a copy of column 0
};

void PrintTo(const Shape& c, std::ostream* os) { *os << c.name; }

// Fills column by column from a fixed seed, so each test sees the same matrix on every run.
// Entries of column j are uniform in [-(j+1), j+1), so for n = 4 the last column's entries reach 4
// while the first stay under 1. For the rank-deficient shape, column 1 is overwritten after the
// fill, leaving rank n - 1.
ColumnMatrix randomMatrix(const Shape& s, unsigned seed)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    ColumnMatrix a(s.m, s.n);
    for (std::size_t j = 0; j < s.n; ++j)
        for (std::size_t i = 0; i < s.m; ++i) a(i, j) = u(gen) * (j + 1);
    if (s.rankDeficient)
        for (std::size_t i = 0; i < s.m; ++i) a(i, 1) = a(i, 0);
    return a;
}

// (A^T A)_{kl} for the original columns k, l.
double gram(const ColumnMatrix& a, std::size_t k, std::size_t l)
{
    double s = 0.0;
    for (std::size_t i = 0; i < a.rows(); ++i) s += a(i, k) * a(i, l);
    return s;
}

class QrRoutines : public ::testing::TestWithParam<Shape> {};

TEST_P(QrRoutines, FactorisationReproducesTheGramMatrixWithDecreasingDiagonal)
{
    const Shape& s = GetParam();
    const ColumnMatrix a = randomMatrix(s, 7);
    ColumnMatrix qr = a;
    std::vector<std::size_t> ipvt(s.n);
    std::vector<double> rdiag(s.n), acnorm(s.n);
    // Outputs: ipvt is the column order, rdiag is R's diagonal and acnorm holds the norms of the
    // original columns. qr keeps R above the diagonal and the reflector vectors from the diagonal
    // down.
    qrFactorise(qr, ipvt, rdiag, acnorm);

    for (std::size_t j = 0; j < s.n; ++j) {
        EXPECT_NEAR(acnorm[j], std::sqrt(gram(a, j, j)), 1e-12);
        if (j > 0) {
            // The relative slack of 1e-12 lets neighbouring diagonals agree to rounding. In the
            // rank-deficient shape the last diagonal is close to zero.
            EXPECT_LE(std::fabs(rdiag[j]), std::fabs(rdiag[j - 1]) * (1 + 1e-12));
        }
    }
    // R^T R = P^T A^T A P, with R's diagonal in rdiag.
    auto r = [&](std::size_t i, std::size_t j) { return i == j ? rdiag[j] : (i < j ? qr(i, j) : 0.0); };
    // A P = Q R with Q orthogonal, so the Gram matrix of R equals that of A's columns taken in the
    // order ipvt gives. The absolute tolerance 1e-10 covers entries up to about m (j+1)^2.
    for (std::size_t k = 0; k < s.n; ++k)
        for (std::size_t l = 0; l < s.n; ++l) {
            double rtr = 0.0;
            for (std::size_t i = 0; i < s.n; ++i) rtr += r(i, k) * r(i, l);
            EXPECT_NEAR(rtr, gram(a, ipvt[k], ipvt[l]), 1e-10) << k << "," << l;
        }
}

// lmpar returns x with (A^T A + par D^2) x = A^T b (the caller negates it), and ||D x||
// lies within 10 % of delta, or par = 0 and ||D x|| <= 1.1 delta.
TEST_P(QrRoutines, ParameterStepSolvesTheDampedNormalEquations)
{
    const Shape& s = GetParam();
    const ColumnMatrix a = randomMatrix(s, 11);
    std::vector<double> b(s.m), diag(s.n);
    std::mt19937 gen(3);
    std::uniform_real_distribution<double> u(0.5, 2.0);
    for (double& v : b) v = u(gen);
    for (double& v : diag) v = u(gen);

    // A tiny delta forces a large par onto the constraint ||D x|| = delta. A huge delta lets the
    // undamped step fit, with par left at 0.
    for (double delta : {1e-3, 0.1, 1e3}) {
        ColumnMatrix qr = a;
        std::vector<std::size_t> ipvt(s.n);
        std::vector<double> rdiag(s.n), acnorm(s.n), qtb(s.n), x(s.n), sdiag(s.n);
        qrFactorise(qr, ipvt, rdiag, acnorm);
        // qtb = Q^T b, formed as lmder forms qtf; then R's diagonal goes into place.
        std::vector<double> w = b;
        for (std::size_t j = 0; j < s.n; ++j) {
            // Reflection j is I - v v^T / v_j, where v is column j of qr from row j down. A zero
            // v_j marks a reflection that was skipped, so w passes through unchanged.
            if (qr(j, j) != 0.0) {
                double sum = 0.0;
                for (std::size_t i = j; i < s.m; ++i) sum += qr(i, j) * w[i];
                for (std::size_t i = j; i < s.m; ++i) w[i] -= qr(i, j) * sum / qr(j, j);
            }
            // R's diagonal must replace the reflector's pivot in qr before
            // levenbergMarquardtParameter, and only after reflection j has used it.
            qr(j, j) = rdiag[j];
            qtb[j] = w[j];
        }
        // par goes in as the starting guess and comes back as the parameter the step was solved
        // with.
        double par = 0.0;
        levenbergMarquardtParameter(qr, ipvt, diag, qtb, delta, par, x, sdiag);

        std::vector<double> dx(s.n);
        for (std::size_t j = 0; j < s.n; ++j) dx[j] = diag[j] * x[j];
        const double dxnorm = euclideanNorm(dx);
        if (par == 0.0) {
            EXPECT_LE(dxnorm, 1.1 * delta) << "delta " << delta;
        } else {
            EXPECT_NEAR(dxnorm, delta, 0.1 * delta + 1e-12) << "delta " << delta;
        }
        if (s.rankDeficient && par == 0.0) continue;  // a least-squares solution only
        for (std::size_t k = 0; k < s.n; ++k) {
            // Row k of (A^T A + par D^2) x against row k of A^T b. Both are built from the
            // unfactorised a, so the check does not rely on the factorisation.
            double lhs = par * diag[k] * diag[k] * x[k];
            for (std::size_t l = 0; l < s.n; ++l) lhs += gram(a, k, l) * x[l];
            double rhs = 0.0;
            for (std::size_t i = 0; i < s.m; ++i) rhs += a(i, k) * b[i];
            EXPECT_NEAR(lhs, rhs, 1e-8 * (1.0 + std::fabs(rhs))) << "delta " << delta << " row " << k;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, QrRoutines,
                         ::testing::Values(Shape{"Square3", 3, 3, false}, Shape{"Tall8x4", 8, 4, false},
                                           Shape{"Tall71x5", 71, 5, false}, Shape{"RankDeficient6x3", 6, 3, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// qrsolv with D = 0 is the plain least-squares solution of A x = b.
TEST(QrSolve, ZeroDiagonalGivesTheLeastSquaresSolution)
{
    // A has columns (1, 1, 1) and (0, 1, 2): a line c0 + c1 t sampled at t = 0, 1, 2.
    ColumnMatrix a(3, 2);
    a(0, 0) = 1;
    a(1, 0) = 1;
    a(2, 0) = 1;
    a(0, 1) = 0;
    a(1, 1) = 1;
    a(2, 1) = 2;
    const std::vector<double> b = {1.0, 3.0, 5.0};  // exactly 1 + 2 t
    std::vector<std::size_t> ipvt(2);
    std::vector<double> rdiag(2), acnorm(2), x(2), sdiag(2);
    ColumnMatrix qr = a;
    qrFactorise(qr, ipvt, rdiag, acnorm);
    std::vector<double> w = b, qtb(2);
    // This is the reflection loop of the damped test without the zero guard. Both columns here are
    // independent, so no pivot is zero.
    for (std::size_t j = 0; j < 2; ++j) {
        double sum = 0.0;
        for (std::size_t i = j; i < 3; ++i) sum += qr(i, j) * w[i];
        for (std::size_t i = j; i < 3; ++i) w[i] -= qr(i, j) * sum / qr(j, j);
        qr(j, j) = rdiag[j];
        qtb[j] = w[j];
    }
    const std::vector<double> zero = {0.0, 0.0};
    qrSolve(qr, ipvt, zero, qtb, x, sdiag);
    // x comes back in the original column order: x[0] is the intercept 1 and x[1] is the slope 2,
    // with zero residual.
    EXPECT_NEAR(x[0], 1.0, 1e-12);
    EXPECT_NEAR(x[1], 2.0, 1e-12);
}

}  // namespace
}  // namespace quorv
