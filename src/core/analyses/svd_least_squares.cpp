#include "analyses/svd_least_squares.h"

#include <cmath>

#include "analyses/svd_decomposition.h"

namespace quorv {
namespace {

double largestMagnitude(const std::vector<double>& w, int m)
{
    double largest = 0.0;
    for (int j = 1; j <= m; ++j) largest = std::fmax(largest, std::fabs(w[static_cast<size_t>(j)]));
    return largest;
}

// U^T b over the n rows, entries 1 ... m.
std::vector<double> projectRightHandSide(const DesignArray& u, const DesignArray& design, int n, int m)
{
    std::vector<double> utb(static_cast<size_t>(m) + 1, 0.0);
    const double* b = design.column(m + 1);
    for (int j = 1; j <= m; ++j) {
        const double* uj = u.column(j);
        double s = 0.0;
        for (int i = 1; i <= n; ++i) s += uj[i] * b[i];
        utb[static_cast<size_t>(j)] = s;
    }
    return utb;
}

}  // namespace

std::optional<bool> SvdLeastSquares(const DesignArray& design, int n, int m, std::vector<double>& coefficients,
                                    const PollCallback& poll)
{
    DesignArray u = design;
    std::vector<double> w;
    DesignArray v;
    if (!svdDecompose(u, n, m, w, v, poll)) return std::nullopt;

    const double threshold = m * largestMagnitude(w, m) * kSvdThresholdFactor;
    const std::vector<double> utb = projectRightHandSide(u, design, n, m);
    coefficients.assign(static_cast<size_t>(m) + 1, 0.0);
    bool allUsed = true;
    for (int j = 1; j <= m; ++j) {
        const double wj = w[static_cast<size_t>(j)];
        if (!(std::fabs(wj) > threshold)) {
            allUsed = false;
            continue;
        }
        double* vj = v.column(j);
        for (int i = 1; i <= m; ++i) vj[i] /= wj;
        const double t = utb[static_cast<size_t>(j)];
        for (int i = 1; i <= m; ++i) coefficients[static_cast<size_t>(i)] += vj[i] * t;
    }
    return allUsed;
}

}  // namespace quorv
