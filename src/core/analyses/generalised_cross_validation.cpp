/*
 * Picks the Tikhonov regularisation parameter of a DrtLinearSystem by generalised
 * cross-validation. gcvScore factorises the regularised normal matrix by Cholesky, solves for the
 * coefficients and takes the trace of the influence matrix from the inverse. gcvLambda scans log10
 * lambda over the whole range, then refines around the best scanned value by golden-section
 * search. Each score first asks poll whether to stop, so a stop request ends the search within one
 * score.
 */
#include "analyses/generalised_cross_validation.h"

#include <cmath>
#include <limits>

#include "analyses/cholesky.h"

namespace quorv {
namespace {

constexpr double kScanStep = 0.5;  // decades
constexpr int kGoldenSteps = 12;   // the bracket of one decade shrinks to 0.003 decades
// 0.618...: each golden step keeps this share of the bracket, and the surviving inner point is
// reused, so every step costs only one new score.
const double kGoldenRatio = (std::sqrt(5.0) - 1.0) / 2.0;

}  // namespace

double gcvScore(const DrtLinearSystem& system, double lambda)
{
    const double infinite = std::numeric_limits<double>::infinity();
    SquareMatrix h = system.regularisedNormal(lambda);
    // A matrix that is not positive definite scores infinity, so that lambda is never chosen.
    if (!choleskyFactorise(h)) return infinite;
    std::vector<double> y = system.rhs;
    choleskySolve(h, y);
    const SquareMatrix inverse = choleskyInverse(h);
    double trace = 0.0;
    // Both matrices are symmetric, so trace(inverse * normal) is the sum of their element-wise
    // products.
    for (size_t i = 0; i < system.cols; ++i) {
        const double* a = inverse.row(i);
        const double* b = system.normal.row(i);
        for (size_t j = 0; j < system.cols; ++j) trace += a[j] * b[j];
    }
    const double freedom = static_cast<double>(system.rows) - trace;
    // Written as a negation so that a NaN freedom also scores infinity.
    if (!(freedom > 0.0)) return infinite;
    const double score = static_cast<double>(system.rows) * system.residualSumOfSquares(y) / (freedom * freedom);
    return std::isfinite(score) ? score : infinite;
}

std::optional<double> gcvLambda(const DrtLinearSystem& system, const PollCallback& poll)
{
    auto score = [&](double log10Lambda) -> std::optional<double> {
        if (pollStop(poll)) return std::nullopt;
        return gcvScore(system, std::pow(10.0, log10Lambda));
    };
    double bestLog = kGcvHighestLog10Lambda, bestScore = std::numeric_limits<double>::infinity();
    // The default range of 11 decades gives 22 steps, so 23 lambdas are scanned.
    const int steps = static_cast<int>(std::lround((kGcvHighestLog10Lambda - kGcvLowestLog10Lambda) / kScanStep));
    for (int k = 0; k <= steps; ++k) {
        const double log = kGcvLowestLog10Lambda + kScanStep * k;
        const auto v = score(log);
        if (!v) return std::nullopt;
        // Ties go to the larger lambda, the smoother distribution.
        if (*v <= bestScore) {
            bestScore = *v;
            bestLog = log;
        }
    }
    // The bracket spans one scan step on each side, clipped to the range: a best at -10 gives
    // [-10, -9.5].
    double a = std::max(bestLog - kScanStep, kGcvLowestLog10Lambda);
    double b = std::min(bestLog + kScanStep, kGcvHighestLog10Lambda);
    double c = b - kGoldenRatio * (b - a), d = a + kGoldenRatio * (b - a);
    auto fc = score(c), fd = score(d);
    for (int k = 0; k < kGoldenSteps; ++k) {
        if (!fc || !fd) return std::nullopt;
        // The smaller score at c means the minimum lies in [a, d], so d becomes the new upper end.
        if (*fc < *fd) {
            b = d;
            d = c;
            fd = fc;
            c = b - kGoldenRatio * (b - a);
            fc = score(c);
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + kGoldenRatio * (b - a);
            fd = score(d);
        }
    }
    if (!fc || !fd) return std::nullopt;
    const double log = *fc < *fd ? c : d;
    // The refined point is kept only if it scores no worse than the best scanned value.
    const double best = std::min(*fc, *fd) <= bestScore ? log : bestLog;
    return std::pow(10.0, best);
}

}  // namespace quorv
