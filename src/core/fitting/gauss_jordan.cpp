#include "fitting/gauss_jordan.h"

#include <utility>

#include "support/error.h"

namespace quorv {
namespace {

constexpr double kZeroPivotFill = 1e-11;

// [A | I], n rows of 2n entries.
DAreal augmented(std::size_t n, const DAreal& a)
{
    DAreal m(n, std::vector<double>(2 * n, 0.0));
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) m[i][j] = a[i][j];
        m[i][n + i] = 1.0;
    }
    return m;
}

// Step 1: every lower row with a non-zero entry in column j is swapped into row j in turn;
// zero entries become 1e-11.
void choosePivotRow(DAreal& m, std::size_t j)
{
    for (std::size_t k = j; k < m.size(); ++k) {
        if (m[k][j] != 0.0)
            std::swap(m[j], m[k]);
        else
            m[k][j] = kZeroPivotFill;
    }
}

// Steps 2 and 3: scale the pivot row to a unit pivot, then clear column j elsewhere.
void eliminate(DAreal& m, std::size_t j)
{
    const double reciprocal = 1.0 / m[j][j];
    for (double& entry : m[j]) entry *= reciprocal;
    for (std::size_t l = 0; l < m.size(); ++l) {
        if (l == j) continue;
        const double factor = m[l][j];
        for (std::size_t c = 0; c < m[l].size(); ++c) m[l][c] -= factor * m[j][c];
    }
}

}  // namespace

DAreal gaussJordanInverse(std::size_t n, const DAreal& a)
{
    DAreal m = augmented(n, a);
    for (std::size_t j = 0; j < n; ++j) {
        choosePivotRow(m, j);
        eliminate(m, j);
    }
    DAreal inverse(n, std::vector<double>(n));
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) inverse[i][j] = checkedResult(m[i][n + j]);
    return inverse;
}

}  // namespace quorv
