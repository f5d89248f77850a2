#include "analyses/nonnegative_least_squares.h"

#include <algorithm>
#include <cmath>

#include "analyses/cholesky.h"

namespace quorv {
namespace {

// A dual entry w_j = (g - H x)_j counts as positive only above this fraction of
// the largest |g_j| (the published tolerance, relative to the problem's scale).
constexpr double kDualTolerance = 1e-11;

// z solving H_PP z_P = g_P with z = 0 off the passive set P; false when H_PP is
// not positive definite.
bool solvePassive(const SquareMatrix& h, const std::vector<double>& g, const std::vector<bool>& passive,
                  std::vector<double>& z)
{
    std::vector<size_t> index;
    for (size_t j = 0; j < passive.size(); ++j)
        if (passive[j]) index.push_back(j);
    SquareMatrix sub(index.size());
    std::vector<double> rhs(index.size());
    for (size_t a = 0; a < index.size(); ++a) {
        rhs[a] = g[index[a]];
        for (size_t b = 0; b <= a; ++b) sub(a, b) = h(index[a], index[b]);
    }
    if (!choleskyFactorise(sub)) return false;
    choleskySolve(sub, rhs);
    std::fill(z.begin(), z.end(), 0.0);
    for (size_t a = 0; a < index.size(); ++a) z[index[a]] = rhs[a];
    return true;
}

// The dual vector w = g - H x (the negative gradient of 1/2 x^T H x - g^T x).
std::vector<double> dualVector(const SquareMatrix& h, const std::vector<double>& g, const std::vector<double>& x)
{
    std::vector<double> w(g);
    for (size_t i = 0; i < g.size(); ++i) {
        const double* hi = h.row(i);
        for (size_t j = 0; j < g.size(); ++j) w[i] -= hi[j] * x[j];
    }
    return w;
}

// Inner loop (steps 6-11): moves from x towards z, the passive-set solution,
// until every passive variable of z is positive; the variable that blocks the
// step first returns to the zero set. Returns false on a singular subsystem.
bool restoreFeasibility(const SquareMatrix& h, const std::vector<double>& g, std::vector<bool>& passive,
                        std::vector<double>& x, std::vector<double>& z)
{
    const size_t n = x.size();
    for (size_t guard = 0; guard <= n; ++guard) {
        if (!solvePassive(h, g, passive, z)) return false;
        size_t blocking = n;
        double alpha = 1.0;
        for (size_t j = 0; j < n; ++j) {
            if (!passive[j] || z[j] > 0.0) continue;
            const double gap = x[j] - z[j];
            const double ratio = gap > 0.0 ? x[j] / gap : 0.0;
            if (blocking == n || ratio < alpha) {
                alpha = ratio;
                blocking = j;
            }
        }
        if (blocking == n) {
            x = z;
            return true;
        }
        for (size_t j = 0; j < n; ++j) x[j] += alpha * (z[j] - x[j]);
        x[blocking] = 0.0;
        for (size_t j = 0; j < n; ++j)
            if (passive[j] && x[j] <= 0.0) {
                passive[j] = false;
                x[j] = 0.0;
            }
    }
    return true;
}

}  // namespace

NonnegativeSolution solveNonnegativeLeastSquares(const SquareMatrix& h, const std::vector<double>& g,
                                                 const PollCallback& poll)
{
    const size_t n = g.size();
    NonnegativeSolution result;
    result.x.assign(n, 0.0);
    std::vector<bool> passive(n, false);
    std::vector<double> z(n, 0.0);
    double scale = 0.0;
    for (double v : g) scale = std::max(scale, std::fabs(v));
    const double tolerance = kDualTolerance * std::max(scale, 1e-300);
    const int limit = 3 * static_cast<int>(std::max<size_t>(n, 1));

    for (; result.iterations < limit; ++result.iterations) {
        if (pollStop(poll)) {
            result.status = NonnegativeStatus::Stopped;
            return result;
        }
        const std::vector<double> w = dualVector(h, g, result.x);
        size_t best = n;
        for (size_t j = 0; j < n; ++j)
            if (!passive[j] && w[j] > tolerance && (best == n || w[j] > w[best])) best = j;
        if (best == n) return result;  // KKT conditions hold
        passive[best] = true;
        if (!restoreFeasibility(h, g, passive, result.x, z)) {
            result.status = NonnegativeStatus::Singular;
            return result;
        }
        if (!passive[best]) return result;  // rounding: the chosen variable cannot grow
    }
    result.status = NonnegativeStatus::IterationLimit;
    return result;
}

}  // namespace quorv
