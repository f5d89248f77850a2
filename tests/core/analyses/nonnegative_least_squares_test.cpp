#include <ostream>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "analyses/nonnegative_least_squares.h"

namespace quorv {
namespace {

// H = A^T A + mu I and g = A^T b of a random problem whose unconstrained solution
// has negative entries, so that several bounds are active at the optimum.
struct Problem {
    SquareMatrix h;
    std::vector<double> g;
};

Problem randomProblem(size_t rows, size_t cols, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    std::vector<double> a(rows * cols), b(rows);
    for (double& v : a) v = uniform(random);
    for (double& v : b) v = uniform(random);
    Problem p{SquareMatrix(cols), std::vector<double>(cols, 0.0)};
    for (size_t i = 0; i < cols; ++i) {
        for (size_t r = 0; r < rows; ++r) p.g[i] += a[r * cols + i] * b[r];
        for (size_t j = 0; j < cols; ++j)
            for (size_t r = 0; r < rows; ++r) p.h(i, j) += a[r * cols + i] * a[r * cols + j];
        p.h(i, i) += 1e-3;
    }
    return p;
}

struct NnlsCase {
    const char* name;
    size_t rows, cols;
    unsigned seed;
};

void PrintTo(const NnlsCase& c, std::ostream* os) { *os << c.name; }

class NonnegativeLeastSquaresKkt : public testing::TestWithParam<NnlsCase> {};

// The solution of a convex problem with bounds is characterised by the
// Karush-Kuhn-Tucker conditions: x >= 0, w = g - H x <= 0 where x = 0 and w = 0
// where x > 0 (Lawson and Hanson, Solving Least Squares Problems, theorem 23.4).
TEST_P(NonnegativeLeastSquaresKkt, SolutionMeetsTheOptimalityConditions)
{
    const auto& c = GetParam();
    const Problem p = randomProblem(c.rows, c.cols, c.seed);
    const NonnegativeSolution s = solveNonnegativeLeastSquares(p.h, p.g);
    ASSERT_EQ(s.status, NonnegativeStatus::Converged);
    size_t active = 0;
    for (size_t i = 0; i < c.cols; ++i) {
        double w = p.g[i];
        for (size_t j = 0; j < c.cols; ++j) w -= p.h(i, j) * s.x[j];
        ASSERT_GE(s.x[i], 0.0);
        if (s.x[i] > 0.0) {
            EXPECT_NEAR(w, 0.0, 1e-9) << "variable " << i;
        } else {
            EXPECT_LE(w, 1e-9) << "variable " << i;
            ++active;
        }
    }
    EXPECT_GT(active, 0u);
    EXPECT_LT(active, c.cols);
}

const NnlsCase kNnlsCases[] = {
    {"Tall", 40, 8, 1},
    {"Square", 20, 20, 2},
    {"Wide", 10, 30, 3},
    {"Large", 150, 75, 4},
};

INSTANTIATE_TEST_SUITE_P(RandomProblems, NonnegativeLeastSquaresKkt, testing::ValuesIn(kNnlsCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NonnegativeLeastSquares, KeepsAPositiveUnconstrainedSolutionAndStopsWhenAsked)
{
    SquareMatrix h(2);
    h(0, 0) = 2.0;
    h(1, 1) = 4.0;
    h(0, 1) = h(1, 0) = 1.0;
    const std::vector<double> g{4.0, 9.0};  // H (1, 2) = (4, 9)
    const NonnegativeSolution s = solveNonnegativeLeastSquares(h, g);
    EXPECT_NEAR(s.x[0], 1.0, 1e-14);
    EXPECT_NEAR(s.x[1], 2.0, 1e-14);
    EXPECT_EQ(solveNonnegativeLeastSquares(h, g, [] { return true; }).status, NonnegativeStatus::Stopped);
}

}  // namespace
}  // namespace quorv
