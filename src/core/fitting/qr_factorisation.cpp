#include "fitting/qr_factorisation.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "fitting/euclidean_norm.h"
#include "fitting/levenberg_marquardt.h"

namespace quorv {
namespace {

constexpr double p05 = 0.05;

// Norm of column j below (and including) row `from`.
double partialColumnNorm(const ColumnMatrix& a, std::size_t j, std::size_t from)
{
    return euclideanNorm(a.column(j).subspan(from));
}

void swapColumns(ColumnMatrix& a, std::size_t j, std::size_t k)
{
    std::span<double> cj = a.column(j);
    std::span<double> ck = a.column(k);
    std::swap_ranges(cj.begin(), cj.end(), ck.begin());
}

// Pivoting: bring the remaining column of largest norm to position j.
void pivotLargestColumn(ColumnMatrix& a, std::size_t j, std::span<std::size_t> ipvt, std::span<double> rdiag,
                        std::span<double> wa)
{
    std::size_t kmax = j;
    for (std::size_t k = j; k < a.cols(); ++k)
        if (rdiag[k] > rdiag[kmax]) kmax = k;
    if (kmax == j) return;
    swapColumns(a, j, kmax);
    rdiag[kmax] = rdiag[j];
    wa[kmax] = wa[j];
    std::swap(ipvt[j], ipvt[kmax]);
}

// Applies the Householder reflection of column j to column k and downdates the norm
// rdiag[k] of the part of column k that is still to be factorised.
void reflectColumn(ColumnMatrix& a, std::size_t j, std::size_t k, std::span<double> rdiag, std::span<double> wa)
{
    const std::size_t m = a.rows();
    double sum = 0.0;
    for (std::size_t i = j; i < m; ++i) sum += a(i, j) * a(i, k);
    const double temp = sum / a(j, j);
    for (std::size_t i = j; i < m; ++i) a(i, k) -= temp * a(i, j);
    if (rdiag[k] == 0.0) return;
    const double ratio = a(j, k) / rdiag[k];
    rdiag[k] *= std::sqrt(std::max(0.0, 1.0 - ratio * ratio));
    const double shrink = rdiag[k] / wa[k];
    if (p05 * shrink * shrink <= kLevenbergMarquardtEpsmch) {
        // Too much cancellation in the downdate: recompute the norm.
        rdiag[k] = partialColumnNorm(a, k, j + 1);
        wa[k] = rdiag[k];
    }
}

}  // namespace

void qrFactorise(ColumnMatrix& a, std::span<std::size_t> ipvt, std::span<double> rdiag, std::span<double> acnorm)
{
    const std::size_t m = a.rows();
    const std::size_t n = a.cols();
    std::vector<double> wa(n);  // wa: the column norms at their last recomputation

    // Compute the initial column norms and initialise the work arrays.
    for (std::size_t j = 0; j < n; ++j) {
        acnorm[j] = partialColumnNorm(a, j, 0);
        rdiag[j] = acnorm[j];
        wa[j] = rdiag[j];
        ipvt[j] = j;
    }

    // Reduce A to R with Householder transformations.
    const std::size_t minmn = std::min(m, n);
    for (std::size_t j = 0; j < minmn; ++j) {
        pivotLargestColumn(a, j, ipvt, rdiag, wa);

        // The Householder transformation that reduces column j to a multiple of e_j.
        double ajnorm = partialColumnNorm(a, j, j);
        if (ajnorm != 0.0) {
            if (a(j, j) < 0.0) ajnorm = -ajnorm;
            for (std::size_t i = j; i < m; ++i) a(i, j) /= ajnorm;
            a(j, j) += 1.0;
            // Apply it to the remaining columns and update their norms.
            for (std::size_t k = j + 1; k < n; ++k) reflectColumn(a, j, k, rdiag, wa);
        }
        rdiag[j] = -ajnorm;
    }
}

}  // namespace quorv
