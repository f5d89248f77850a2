#include "fitting/gauss_jordan.h"

#include <ostream>
#include <gtest/gtest.h>

#include <string>

#include "support/error.h"

namespace quorv {
namespace {

struct InverseCase {
    const char* name;
    DAreal a;
    DAreal inverse;    // the exact inverse
    double tolerance;  // the 1e-11 written over zeros below the pivots perturbs the result
};

void PrintTo(const InverseCase& c, std::ostream* os) { *os << c.name; }

class GaussJordan : public ::testing::TestWithParam<InverseCase> {};

TEST_P(GaussJordan, Inverts)
{
    const InverseCase& c = GetParam();
    const DAreal inverse = gaussJordanInverse(c.a.size(), c.a);
    for (std::size_t i = 0; i < c.a.size(); ++i)
        for (std::size_t j = 0; j < c.a.size(); ++j) EXPECT_NEAR(inverse[i][j], c.inverse[i][j], c.tolerance) << i << j;
}

const InverseCase kInverseCases[] = {
    {"Diagonal", {{2, 0}, {0, 4}}, {{0.5, 0}, {0, 0.25}}, 1e-10},
    {"Symmetric",
     {{4, 1, 0}, {1, 3, 1}, {0, 1, 2}},
     {{5.0 / 18, -1.0 / 9, 1.0 / 18}, {-1.0 / 9, 4.0 / 9, -2.0 / 9}, {1.0 / 18, -2.0 / 9, 11.0 / 18}},
     1e-10},
    // A zero on the diagonal: the next row with a non-zero entry is swapped in.
    {"ZeroPivot", {{0, 1}, {1, 0}}, {{0, 1}, {1, 0}}, 1e-10},
    // A column that is zero below the diagonal gets 1e-11 there and still inverts.
    {"ZeroBelowDiagonal", {{2, 1}, {0, 3}}, {{0.5, -1.0 / 6}, {0, 1.0 / 3}}, 1e-10},
};
INSTANTIATE_TEST_SUITE_P(Table, GaussJordan, ::testing::ValuesIn(kInverseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GaussJordanFault, AnOverflowingInverseRaisesInsteadOfReturningInfinity)
{
    EXPECT_THROW(gaussJordanInverse(2, DAreal{{1e-310, 0}, {0, 1}}), Error);
}

}  // namespace
}  // namespace quorv
