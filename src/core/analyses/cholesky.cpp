/*
 * Factorises a symmetric positive definite matrix in place, then uses the factor L to solve
 * systems and to form the full inverse. choleskyFactorise must succeed before its result is passed
 * to the other two functions.
 */
#include "analyses/cholesky.h"

#include <cmath>

namespace quorv {

bool choleskyFactorise(SquareMatrix& a)
{
    const size_t n = a.size();
    for (size_t j = 0; j < n; ++j) {
        double pivot = a(j, j);
        for (size_t k = 0; k < j; ++k) pivot -= a(j, k) * a(j, k);
        // The negated test also rejects a NaN pivot. For example, [[4,2],[2,5]] gives L00 = 2 and
        // L10 = 1, then a pivot of 5 - 1 = 4 and L11 = 2.
        if (!(pivot > 0.0) || !std::isfinite(pivot)) return false;
        const double ljj = std::sqrt(pivot);
        a(j, j) = ljj;
        for (size_t i = j + 1; i < n; ++i) {
            double s = a(i, j);
            for (size_t k = 0; k < j; ++k) s -= a(i, k) * a(j, k);
            a(i, j) = s / ljj;
        }
    }
    return true;
}

void choleskySolve(const SquareMatrix& l, std::vector<double>& b)
{
    const size_t n = l.size();
    for (size_t i = 0; i < n; ++i) {  // L y = b
        double s = b[i];
        for (size_t k = 0; k < i; ++k) s -= l(i, k) * b[k];
        b[i] = s / l(i, i);
    }
    for (size_t i = n; i-- > 0;) {  // L^T x = y
        double s = b[i];
        // Reading l(k, i) walks column i of L, which is row i of L^T, so no transpose is stored.
        for (size_t k = i + 1; k < n; ++k) s -= l(k, i) * b[k];
        b[i] = s / l(i, i);
    }
}

SquareMatrix choleskyInverse(const SquareMatrix& l)
{
    const size_t n = l.size();
    // First the lower triangular T = L^-1, column by column.
    SquareMatrix t(n);
    for (size_t j = 0; j < n; ++j) {
        t(j, j) = 1.0 / l(j, j);
        for (size_t i = j + 1; i < n; ++i) {
            double s = 0.0;
            for (size_t k = j; k < i; ++k) s -= l(i, k) * t(k, j);
            t(i, j) = s / l(i, i);
        }
    }
    // A^-1 = T^T T; entry (i, j) sums over the rows k >= max(i, j).
    SquareMatrix inverse(n);
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j <= i; ++j) {
            double s = 0.0;
            // Column i of T is zero above row i, and j <= i, so the sum can start at k = i.
            for (size_t k = i; k < n; ++k) s += t(k, i) * t(k, j);
            inverse(i, j) = s;
            inverse(j, i) = s;
        }
    return inverse;
}

}  // namespace quorv
