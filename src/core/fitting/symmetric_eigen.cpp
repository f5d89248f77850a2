/*
 * Finds the eigenvalues and eigenvectors of a symmetric matrix by cyclic Jacobi sweeps. Each sweep
 * rotates every pair (p, q) with p < q, applying the same rotation to the working copy of the
 * matrix and to an accumulated matrix that starts as the identity. Sweeps stop once the
 * off-diagonal energy is negligible beside the diagonal, or after the sweep limit; the diagonal
 * then holds the eigenvalues.
 */
#include "fitting/symmetric_eigen.h"

#include <cmath>

namespace quorv {
namespace {

// A cap on sweeps, so a matrix that never meets the tolerance still returns its current diagonal.
constexpr int kMaxSweeps = 100;

// The sum of squares of all off-diagonal entries, both triangles counted.
double offDiagonal(const std::vector<double>& a, std::size_t n)
{
    double s = 0.0;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            if (i != j) s += a[i * n + j] * a[i * n + j];
    return s;
}

double diagonal(const std::vector<double>& a, std::size_t n)
{
    double s = 0.0;
    for (std::size_t i = 0; i < n; ++i) s += a[i * n + i] * a[i * n + i];
    return s;
}

// One Jacobi rotation in the (p, q) plane that zeroes a_pq, applied to a and to v.
void rotate(std::vector<double>& a, std::vector<double>& v, std::size_t n, std::size_t p, std::size_t q)
{
    const double apq = a[p * n + q];
    if (apq == 0.0) return;
    // theta and t give the smaller root of t^2 + 2 theta t - 1 = 0, so |t| <= 1 and the rotation
    // angle stays within 45 degrees; for [[2,1],[1,2]] theta = 0, t = 1 and c = s = 1/sqrt 2,
    // which turns the diagonal into (1, 3) in one step.
    const double theta = (a[q * n + q] - a[p * n + p]) / (2.0 * apq);
    const double t = (theta >= 0.0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
    const double c = 1.0 / std::sqrt(t * t + 1.0), s = t * c;
    for (std::size_t k = 0; k < n; ++k) {
        const double akp = a[k * n + p], akq = a[k * n + q];
        a[k * n + p] = c * akp - s * akq;
        a[k * n + q] = s * akp + c * akq;
    }
    for (std::size_t k = 0; k < n; ++k) {
        const double apk = a[p * n + k], aqk = a[q * n + k];
        a[p * n + k] = c * apk - s * aqk;
        a[q * n + k] = s * apk + c * aqk;
    }
    for (std::size_t k = 0; k < n; ++k) {
        const double vkp = v[k * n + p], vkq = v[k * n + q];
        v[k * n + p] = c * vkp - s * vkq;
        v[k * n + q] = s * vkp + c * vkq;
    }
}

}  // namespace

SymmetricEigen symmetricEigen(std::vector<double> a, std::size_t n)
{
    SymmetricEigen e;
    e.vectors.assign(n * n, 0.0);
    for (std::size_t i = 0; i < n; ++i) e.vectors[i * n + i] = 1.0;
    for (int sweep = 0; sweep < kMaxSweeps; ++sweep) {
        // Written as a negated comparison so that a NaN sum, or a zero matrix (0 > 0 is false),
        // also ends the loop.
        if (!(offDiagonal(a, n) > 1e-30 * diagonal(a, n))) break;
        for (std::size_t p = 0; p + 1 < n; ++p)
            for (std::size_t q = p + 1; q < n; ++q) rotate(a, e.vectors, n, p, q);
    }
    // The values come straight off the diagonal in index order, unsorted, so values[k] pairs with
    // column k of the vectors.
    for (std::size_t i = 0; i < n; ++i) e.values.push_back(a[i * n + i]);
    return e;
}

}  // namespace quorv
