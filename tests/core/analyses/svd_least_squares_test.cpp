/*
 * Tests the SVD least-squares solver on random and constructed design arrays, through the free
 * function SvdLeastSquares and the SvdLeastSquaresSolver class. A DesignArray is indexed from 1
 * and holds the coefficient columns 1..m followed by the right-hand side b in column m + 1. The
 * solution vector is filled from index 1, so x[0] is never read. The returned optional is empty
 * when the poll asks to stop. The tests expect it to hold true for a full-rank problem and false
 * when singular values were dropped.
 */
#include <ostream>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "analyses/design_array.h"
#include "analyses/svd_least_squares.h"

namespace quorv {
namespace {

// Fills every column, including the right-hand side in column cols + 1, with uniform values in
// [-1, 1] from a fixed seed, so each run sees the same problem.
DesignArray randomDesign(int rows, int cols, unsigned seed)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    DesignArray a(rows, cols + 1);
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= cols + 1; ++j) a(i, j) = dist(gen);
    return a;
}

// The name only labels the test instance, both in PrintTo and in the name generator of
// INSTANTIATE_TEST_SUITE_P.
struct Shape {
    const char* name;
    int rows;
    int cols;
};

void PrintTo(const Shape& c, std::ostream* os) { *os << c.name; }

// Component j of A^T (A x - b), accumulated row by row as a(i, j) times the residual r_i. It is
// zero at a least-squares solution. For example, with one row a = 2, b = 4 and x[1] = 2, r = 4 - 4
// = 0 and the gradient is 0.
double residualGradient(const DesignArray& a, int n, int m, const std::vector<double>& x, int j)
{
    double g = 0.0;
    for (int i = 1; i <= n; ++i) {
        double r = -a(i, m + 1);
        for (int k = 1; k <= m; ++k) r += a(i, k) * x[static_cast<size_t>(k)];
        g += a(i, j) * r;
    }
    return g;
}

class SvdLeastSquaresShapeTest : public testing::TestWithParam<Shape> {};

// The shapes take every path of the solver: QR first or not, the bidiagonal
// reduction blocked or not. The solution satisfies the normal equations
// A^T (A x - b) = 0, and the caller's array is left as it was.
TEST_P(SvdLeastSquaresShapeTest, SolvesTheNormalEquations)
{
    const Shape& s = GetParam();
    const DesignArray a = randomDesign(s.rows, s.cols, 7);
    // A copy taken before the solve, so the final loop can prove the solver left the caller's
    // array untouched.
    const DesignArray before = a;
    std::vector<double> x;
    const auto flag = SvdLeastSquares(a, s.rows, s.cols, x);
    ASSERT_TRUE(flag.has_value());
    EXPECT_TRUE(*flag);
    // One entry more than the number of unknowns, because the solution is indexed from 1.
    ASSERT_EQ(x.size(), static_cast<size_t>(s.cols) + 1);
    for (int j = 1; j <= s.cols; ++j) EXPECT_NEAR(residualGradient(a, s.rows, s.cols, x, j), 0.0, 1e-10) << j;
    for (int i = 1; i <= s.rows; ++i)
        for (int j = 1; j <= s.cols + 1; ++j) ASSERT_EQ(a(i, j), before(i, j));
}

const Shape kShapes[] = {
    {"Square", 6, 6},          {"Tall", 40, 7},
    {"SingleColumn", 5, 1},    {"BlockedSquare", 300, 300},
    {"BlockedNoQr", 260, 200}, {"BlockedAfterQr", 700, 300},
};
INSTANTIATE_TEST_SUITE_P(Table, SvdLeastSquaresShapeTest, testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

// Orthonormal columns by Gram-Schmidt, twice over for full accuracy.
std::vector<std::vector<double>> orthonormalColumns(int rows, int cols, unsigned seed)
{
    std::mt19937 gen(seed);
    std::normal_distribution<double> normal(0.0, 1.0);
    std::vector<std::vector<double>> q(static_cast<size_t>(cols), std::vector<double>(static_cast<size_t>(rows)));
    for (auto& column : q) {
        for (double& v : column) v = normal(gen);
        for (int pass = 0; pass < 2; ++pass) {
            for (const auto& other : q) {
                // Stops at the column itself, so only the columns already finished are projected
                // out.
                if (&other == &column) break;
                double dot = 0.0;
                for (int i = 0; i < rows; ++i) dot += other[static_cast<size_t>(i)] * column[static_cast<size_t>(i)];
                for (int i = 0; i < rows; ++i) column[static_cast<size_t>(i)] -= dot * other[static_cast<size_t>(i)];
            }
            double norm = 0.0;
            for (double v : column) norm += v * v;
            for (double& v : column) v /= std::sqrt(norm);
        }
    }
    return q;
}

// A = U diag(w) V^T with chosen singular values: 100 from 1 down to 1e-8 and 50 far
// below the threshold 150 * 5e-16. The solution is the truncated one,
// x = sum over the kept j of v_j (u_j^T b) / w_j, formed here from U and V.
TEST(SvdLeastSquares, DropsExactlyTheSingularValuesBelowTheThreshold)
{
    const int n = 400, m = 150, kept = 100;
    const auto u = orthonormalColumns(n, m, 21), v = orthonormalColumns(m, m, 22);
    std::vector<double> w(static_cast<size_t>(m));
    for (int j = 0; j < m; ++j)
        w[static_cast<size_t>(j)] = j < kept ? std::pow(10.0, -8.0 * j / (kept - 1)) : 1e-18 * (j + 1);
    // The random design supplies only b in column m + 1; the loop below overwrites the m
    // coefficient columns with U diag(w) V^T.
    DesignArray a = randomDesign(n, m, 23);
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < m; ++k) {
            // Summed in long double to cut the rounding in the product that carries the tiny
            // singular values.
            long double sum = 0.0L;
            for (int j = 0; j < m; ++j)
                sum += static_cast<long double>(u[static_cast<size_t>(j)][static_cast<size_t>(i)]) *
                       w[static_cast<size_t>(j)] * v[static_cast<size_t>(j)][static_cast<size_t>(k)];
            a(i + 1, k + 1) = static_cast<double>(sum);
        }
    std::vector<long double> expected(static_cast<size_t>(m), 0.0L);
    // Only the kept singular values contribute, so the expected vector is the truncated solution.
    for (int j = 0; j < kept; ++j) {
        long double utb = 0.0L;
        for (int i = 0; i < n; ++i)
            utb += static_cast<long double>(u[static_cast<size_t>(j)][static_cast<size_t>(i)]) * a(i + 1, m + 1);
        for (int k = 0; k < m; ++k)
            expected[static_cast<size_t>(k)] +=
                v[static_cast<size_t>(j)][static_cast<size_t>(k)] * utb / w[static_cast<size_t>(j)];
    }
    std::vector<double> x;
    const auto flag = SvdLeastSquares(a, n, m, x);
    ASSERT_TRUE(flag.has_value());
    // False because 50 singular values fall below the threshold and are dropped.
    EXPECT_FALSE(*flag);
    // The tolerance is relative to the largest expected coefficient, since dividing by singular
    // values down to 1e-8 amplifies rounding.
    long double scale = 0.0L;
    for (long double e : expected) scale = std::max(scale, std::fabs(e));
    for (int k = 0; k < m; ++k)
        EXPECT_NEAR(x[static_cast<size_t>(k) + 1], static_cast<double>(expected[static_cast<size_t>(k)]),
                    1e-6 * static_cast<double>(scale))
            << k;
}

TEST(SvdLeastSquares, RecoversAnExactSolution)
{
    const int n = 8, m = 3;
    DesignArray a = randomDesign(n, m, 3);
    // truth[0] only pads the array so the coefficients sit at indices 1 to m, like x.
    const double truth[] = {0.0, 2.5, -1.25, 4.0};
    for (int i = 1; i <= n; ++i) {
        // b is built as A times truth, so the residual is zero and the least-squares solution is
        // truth itself.
        a(i, m + 1) = 0.0;
        for (int k = 1; k <= m; ++k) a(i, m + 1) += a(i, k) * truth[k];
    }
    std::vector<double> x;
    ASSERT_TRUE(*SvdLeastSquares(a, n, m, x));
    for (int k = 1; k <= m; ++k) EXPECT_NEAR(x[static_cast<size_t>(k)], truth[k], 1e-13);
}

// Two equal columns: one singular value is 0 and is dropped, and the solution is
// the one of least norm, which shares the coefficient between the two columns.
TEST(SvdLeastSquares, DropsNegligibleSingularValuesAndReportsIt)
{
    const int n = 6, m = 2;
    DesignArray a(n, m + 1);
    for (int i = 1; i <= n; ++i) {
        // Any pair with x1 + x2 = 2 fits b = 2i exactly; the least-norm choice among them is x1 =
        // x2 = 1.
        a(i, 1) = a(i, 2) = i;
        a(i, 3) = 2.0 * i;
    }
    std::vector<double> x;
    auto flag = SvdLeastSquares(a, n, m, x);
    ASSERT_TRUE(flag.has_value());
    EXPECT_FALSE(*flag);
    EXPECT_NEAR(x[1], 1.0, 1e-14);
    EXPECT_NEAR(x[2], 1.0, 1e-14);
}

TEST(SvdLeastSquares, ZeroMatrixGivesZeroCoefficients)
{
    // Only b is set to 1; the coefficient columns keep their constructed values, and the test
    // expects every singular value to be dropped and every coefficient to be zero.
    DesignArray a(4, 3);
    for (int i = 1; i <= 4; ++i) a(i, 3) = 1.0;
    std::vector<double> x;
    auto flag = SvdLeastSquares(a, 4, 2, x);
    ASSERT_TRUE(flag.has_value());
    EXPECT_FALSE(*flag);
    EXPECT_EQ(x[1], 0.0);
    EXPECT_EQ(x[2], 0.0);
}

TEST(SvdLeastSquares, StopsWhenThePollAsks)
{
    const DesignArray a = randomDesign(600, 300, 5);
    std::vector<double> x;
    // A poll that always answers true stops the solve, and the empty optional reports that.
    EXPECT_FALSE(SvdLeastSquares(a, 600, 300, x, [] { return true; }).has_value());
}

// The solver reports its progress in order, ending at 1, and works in the array
// it is given.
TEST(SvdLeastSquaresSolver, ReportsRisingProgressAndSolvesInPlace)
{
    const int n = 500, m = 250;
    DesignArray a = randomDesign(n, m, 9);
    // solveInPlace overwrites a, so the residual check further down uses this copy.
    const DesignArray original = a;
    SvdLeastSquaresSolver solver(n, m);
    std::vector<double> fractions, x;
    // The callback receives each progress fraction; returning false lets the solve go on.
    ASSERT_TRUE(solver.solveInPlace(a, x, [&fractions](double f) {
        fractions.push_back(f);
        return false;
    }));
    ASSERT_GT(fractions.size(), 5u);
    for (size_t i = 1; i < fractions.size(); ++i) EXPECT_GE(fractions[i], fractions[i - 1]);
    EXPECT_GT(fractions.front(), 0.0);
    EXPECT_DOUBLE_EQ(fractions.back(), 1.0);
    // Checks every 17th column against the original array to keep the test quick.
    for (int j = 1; j <= m; j += 17) EXPECT_NEAR(residualGradient(original, n, m, x, j), 0.0, 1e-10);
}

}  // namespace
}  // namespace quorv
