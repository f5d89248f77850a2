#include "analyses/log_kk.h"

#include <algorithm>
#include <cmath>

#include "analyses/analysis_input.h"
#include "analyses/save_data.h"
#include "analyses/squared_modulus.h"
#include "support/constants.h"
#include "support/error.h"

namespace quorv {
namespace {

// The working arrays, index 0 at the highest frequency.
struct LogKkWork {
    std::vector<double> omega, re, y, lambda, phi, slope, logModulus, modulus;
};

// arctan(y/re); a point on the imaginary axis takes the limit of the ratio form.
double phaseAngle(double re, double y)
{
    if (re == 0.0) return y == 0.0 ? 0.0 : std::copysign(static_cast<double>(kPi / 2), y);
    return std::atan(y / re);
}

LogKkWork descendingCopy(const MeasuredSpectrum& s)
{
    const size_t n = s.size();
    const bool descending = s.omega.front() > s.omega.back();
    LogKkWork w;
    for (size_t k = 0; k < n; ++k) {
        const size_t j = descending ? k : n - 1 - k;
        w.omega.push_back(s.omega[j]);
        w.re.push_back(s.re[j]);
        w.y.push_back(s.negIm[j]);
        w.lambda.push_back(std::log(s.omega[j]));
        w.phi.push_back(phaseAngle(s.re[j], s.negIm[j]));
        w.modulus.push_back(modulusOf(s.re[j], s.negIm[j]));
    }
    return w;
}

double slopeDenominator(double d)
{
    if (d == 0.0)
        throw Error("The Log-KK test cannot form the phase slope: two points it uses have the same frequency");
    return d;
}

// q_i = d phi / d ln omega: central differences inside, one-sided at the top,
// and the last value repeated at the lowest frequency.
void phaseSlopes(LogKkWork& w)
{
    const size_t n = w.omega.size();
    const auto& l = w.lambda;
    w.slope.assign(n, 0.0);
    for (size_t i = 1; i + 1 < n; ++i)
        w.slope[i] = (w.phi[i + 1] - w.phi[i - 1]) / slopeDenominator((l[i + 1] - l[i]) + (l[i] - l[i - 1]));
    w.slope[0] = (w.phi[1] - w.phi[0]) / slopeDenominator(l[1] - l[0]);
    w.slope[n - 1] = w.slope[n - 2];
}

// Trapezoidal integral of phi over ln omega from the highest frequency down. The
// integral runs over ln omega with its sign: through 1 rad/s as anywhere else
// (an integral over |ln omega| would fold the axis there and turn the
// reconstruction back).
void phaseIntegral(LogKkWork& w)
{
    const size_t n = w.omega.size();
    const double twoOverPi = static_cast<double>(2.0L / kPi);
    w.logModulus.assign(n, 0.0);
    double sum = 0.0;
    for (size_t i = 1; i < n; ++i) {
        sum += (w.lambda[i] - w.lambda[i - 1]) * (w.phi[i] + w.phi[i - 1]) / 2.0;
        w.logModulus[i] = twoOverPi * sum;
    }
    w.logModulus[0] = w.logModulus[1];
}

// K = sum w_i |Z_i| exp(-|L_i|) / sum w_i with w_i = exp(-|500 q_i|). When every
// weight underflows to 0 they are all scaled by exp(500 min|q|), which leaves the
// ratio unchanged and keeps it defined.
double modulusScale(const LogKkWork& w)
{
    const size_t n = w.omega.size();
    double shift = 0.0;
    for (int attempt = 0; attempt < 2; ++attempt) {
        double num = 0.0, den = 0.0;
        for (size_t i = 0; i < n; ++i) {
            const double weight = std::exp(-(std::fabs(kLogKkFlatnessFactor * w.slope[i]) - shift));
            num += weight * w.modulus[i] * std::exp(-std::fabs(w.logModulus[i]));
            den += weight;
        }
        if (den > 0.0) return checkedResult(num / den);
        shift = std::fabs(kLogKkFlatnessFactor * w.slope[0]);
        for (size_t i = 1; i < n; ++i) shift = std::min(shift, std::fabs(kLogKkFlatnessFactor * w.slope[i]));
    }
    raiseInvalidOperation();
}

}  // namespace

LogKkResult runLogKk(const MeasuredSpectrum& spectrum, const ProgressPoll& progress)
{
    requireAnalysableSpectrum(spectrum);
    requireMinimumPoints(spectrum, 3, "The Log-KK test");
    LogKkResult stopped;
    stopped.stopped = true;
    if (progressStop(progress, 0.0)) return stopped;
    LogKkWork w = descendingCopy(spectrum);
    phaseSlopes(w);
    if (progressStop(progress, 0.3)) return stopped;
    phaseIntegral(w);
    if (progressStop(progress, 0.5)) return stopped;
    LogKkResult r;
    r.modulusScale = modulusScale(w);
    if (progressStop(progress, 0.7)) return stopped;
    const size_t n = w.omega.size();
    for (size_t i = 0; i < n; ++i) w.logModulus[i] -= kLogKkSlopeCorrection * w.slope[i];
    for (size_t i = 1; i < n; ++i) {
        const double reconstructed = checkedResult(r.modulusScale * std::exp(std::fabs(w.logModulus[i])));
        r.frequency.push_back(hertzFrequency(w.omega[i]));
        r.residual.push_back(
            relativeDeviationPercent(w.modulus[i] - reconstructed, w.modulus[i], r.undefinedResiduals));
    }
    r.markerFrequency = hertzFrequency(w.omega[0]);
    progressStop(progress, 1.0);
    return r;
}

std::string logKkSaveData(const LogKkResult& result)
{
    if (result.frequency.empty()) return {};
    std::string out = headerLine("Freq d|Z|");
    for (size_t i = 0; i < result.frequency.size(); ++i)
        out += fixedDataLine({result.frequency[i], result.residual[i]});
    return out;
}

}  // namespace quorv
