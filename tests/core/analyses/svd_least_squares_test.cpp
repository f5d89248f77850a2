#include <ostream>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "analyses/design_array.h"
#include "analyses/svd_decomposition.h"
#include "analyses/svd_least_squares.h"

namespace quorv {
namespace {

DesignArray randomDesign(int rows, int cols, unsigned seed)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    DesignArray a(rows, cols + 1);
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= cols + 1; ++j) a(i, j) = dist(gen);
    return a;
}

struct Shape {
    const char* name;
    int rows;
    int cols;
};

void PrintTo(const Shape& c, std::ostream* os) { *os << c.name; }

class SvdDecomposeTest : public testing::TestWithParam<Shape> {};

// A = U diag(w) V^T with orthonormal columns of U, orthogonal V and w >= 0.
TEST_P(SvdDecomposeTest, ReconstructsTheMatrixWithOrthonormalFactors)
{
    const Shape& s = GetParam();
    const DesignArray a = randomDesign(s.rows, s.cols, 7);
    DesignArray u = a;
    std::vector<double> w;
    DesignArray v;
    ASSERT_TRUE(svdDecompose(u, s.rows, s.cols, w, v));
    for (int j = 1; j <= s.cols; ++j) EXPECT_GE(w[static_cast<size_t>(j)], 0.0);
    for (int i = 1; i <= s.rows; ++i) {
        for (int j = 1; j <= s.cols; ++j) {
            double sum = 0.0;
            for (int k = 1; k <= s.cols; ++k) sum += u(i, k) * w[static_cast<size_t>(k)] * v(j, k);
            EXPECT_NEAR(sum, a(i, j), 1e-13) << i << "," << j;
        }
    }
    for (int p = 1; p <= s.cols; ++p) {
        for (int q = 1; q <= s.cols; ++q) {
            double uu = 0.0, vv = 0.0;
            for (int i = 1; i <= s.rows; ++i) uu += u(i, p) * u(i, q);
            for (int i = 1; i <= s.cols; ++i) vv += v(i, p) * v(i, q);
            EXPECT_NEAR(uu, p == q ? 1.0 : 0.0, 1e-13);
            EXPECT_NEAR(vv, p == q ? 1.0 : 0.0, 1e-13);
        }
    }
    // The right-hand side column beyond the decomposed block is left alone.
    for (int i = 1; i <= s.rows; ++i) EXPECT_EQ(u(i, s.cols + 1), a(i, s.cols + 1));
}

const Shape kShapes[] = {
    {"Square", 6, 6},
    {"Tall", 40, 7},
    {"SingleColumn", 5, 1},
    {"Large", 120, 60},
};
INSTANTIATE_TEST_SUITE_P(Table, SvdDecomposeTest, testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

// The solution satisfies the normal equations A^T (A x - b) = 0.
TEST(SvdLeastSquares, SolvesAnOverdeterminedSystemInTheLeastSquaresSense)
{
    const int n = 30, m = 5;
    const DesignArray a = randomDesign(n, m, 11);
    const DesignArray before = a;
    std::vector<double> x;
    auto flag = SvdLeastSquares(a, n, m, x);
    ASSERT_TRUE(flag.has_value());
    EXPECT_TRUE(*flag);
    ASSERT_EQ(x.size(), static_cast<size_t>(m) + 1);
    for (int j = 1; j <= m; ++j) {
        double g = 0.0;
        for (int i = 1; i <= n; ++i) {
            double r = -a(i, m + 1);
            for (int k = 1; k <= m; ++k) r += a(i, k) * x[static_cast<size_t>(k)];
            g += a(i, j) * r;
        }
        EXPECT_NEAR(g, 0.0, 1e-12);
    }
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= m + 1; ++j) ASSERT_EQ(a(i, j), before(i, j));
}

TEST(SvdLeastSquares, RecoversAnExactSolution)
{
    const int n = 8, m = 3;
    DesignArray a = randomDesign(n, m, 3);
    const double truth[] = {0.0, 2.5, -1.25, 4.0};
    for (int i = 1; i <= n; ++i) {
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
    const DesignArray a = randomDesign(10, 4, 5);
    std::vector<double> x;
    EXPECT_FALSE(SvdLeastSquares(a, 10, 4, x, [] { return true; }).has_value());
}

TEST(SvdHypotenuse, AvoidsOverflowAndHandlesZeros)
{
    EXPECT_EQ(svdHypotenuse(0.0, 0.0), 0.0);
    EXPECT_DOUBLE_EQ(svdHypotenuse(3.0, -4.0), 5.0);
    EXPECT_DOUBLE_EQ(svdHypotenuse(3e200, 4e200), 5e200);
    EXPECT_DOUBLE_EQ(svdHypotenuse(0.0, -2.0), 2.0);
}

}  // namespace
}  // namespace quorv
