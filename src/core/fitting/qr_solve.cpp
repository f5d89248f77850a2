#include "fitting/qr_solve.h"

#include <cmath>
#include <vector>

namespace quorv {
namespace {

constexpr double p5 = 0.5;
constexpr double p25 = 0.25;

struct Rotation {
    double cos;
    double sin;
};

// The Givens rotation that eliminates sdiag[k] against the diagonal r(k, k).
Rotation givens(double rkk, double sdiagk)
{
    if (std::fabs(rkk) < std::fabs(sdiagk)) {
        const double cotan = rkk / sdiagk;
        const double sin = p5 / std::sqrt(p25 + p25 * cotan * cotan);
        return {sin * cotan, sin};
    }
    const double tan = sdiagk / rkk;
    const double cos = p5 / std::sqrt(p25 + p25 * tan * tan);
    return {cos, cos * tan};
}

// Eliminates the diagonal element diag(ipvt[j]) of D with rotations of the rows of the
// (transposed) R held in the lower triangle, rotating the right-hand side along.
void eliminateDiagonalRow(ColumnMatrix& r, std::size_t j, double dj, std::span<double> sdiag, std::span<double> rhs)
{
    const std::size_t n = r.cols();
    for (std::size_t k = j; k < n; ++k) sdiag[k] = 0.0;
    sdiag[j] = dj;

    // The transformations modify only one element of Q^T b beyond the first n.
    double qtbpj = 0.0;
    for (std::size_t k = j; k < n; ++k) {
        if (sdiag[k] == 0.0) continue;
        const Rotation g = givens(r(k, k), sdiag[k]);
        r(k, k) = g.cos * r(k, k) + g.sin * sdiag[k];
        const double temp = g.cos * rhs[k] + g.sin * qtbpj;
        qtbpj = -g.sin * rhs[k] + g.cos * qtbpj;
        rhs[k] = temp;
        // Accumulate the transformation in the row of S.
        for (std::size_t i = k + 1; i < n; ++i) {
            const double t = g.cos * r(i, k) + g.sin * sdiag[i];
            sdiag[i] = -g.sin * r(i, k) + g.cos * sdiag[i];
            r(i, k) = t;
        }
    }
}

// Back substitution with the triangular S, the right-hand side becoming the solution z in
// place; a singular S gives a least-squares solution with the components beyond the first
// zero diagonal set to zero.
void solveTriangular(const ColumnMatrix& r, std::span<const double> sdiag, std::span<double> z)
{
    const std::size_t n = r.cols();
    std::size_t nsing = n;
    for (std::size_t j = 0; j < n; ++j) {
        if (sdiag[j] == 0.0 && nsing == n) nsing = j;
        if (nsing < n) z[j] = 0.0;
    }
    for (std::size_t j = nsing; j-- > 0;) {
        double sum = 0.0;
        for (std::size_t i = j + 1; i < nsing; ++i) sum += r(i, j) * z[i];
        z[j] = (z[j] - sum) / sdiag[j];
    }
}

}  // namespace

void qrSolve(ColumnMatrix& r, std::span<const std::size_t> ipvt, std::span<const double> diag,
             std::span<const double> qtb, std::span<double> x, std::span<double> sdiag)
{
    const std::size_t n = r.cols();
    // wa: the right-hand side Q^T b, rotated with R as D is eliminated, then solved in
    // place into z = P^T x. One quantity throughout, transformed where it stands.
    std::vector<double> z(n);

    // Copy R and Q^T b to preserve input and initialise S; save the diagonal of R in x.
    for (std::size_t j = 0; j < n; ++j) {
        for (std::size_t i = j; i < n; ++i) r(i, j) = r(j, i);
        x[j] = r(j, j);
        z[j] = qtb[j];
    }

    // Eliminate the diagonal matrix D using Givens rotations.
    for (std::size_t j = 0; j < n; ++j) {
        const double dj = diag[ipvt[j]];
        if (dj != 0.0) eliminateDiagonalRow(r, j, dj, sdiag, z);
        // Store the diagonal element of S and restore the diagonal element of R.
        sdiag[j] = r(j, j);
        r(j, j) = x[j];
    }

    // Solve the triangular system for z, then permute back: x = P z.
    solveTriangular(r, sdiag, z);
    for (std::size_t j = 0; j < n; ++j) x[ipvt[j]] = z[j];
}

}  // namespace quorv
