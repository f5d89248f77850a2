/*
 * Checks the spectra that analyses receive, rejecting those that are empty, too short, not finite
 * or with non-positive frequencies, and computes relative deviations while counting zero
 * references.
 */
#include "analyses/analysis_input.h"

#include <cmath>
#include <string>

#include "support/error.h"

namespace quorv {

void requireAnalysableSpectrum(const MeasuredSpectrum& spectrum)
{
    if (spectrum.empty()) throw Error(kNoMeasuredDataMessage);
    for (size_t i = 0; i < spectrum.size(); ++i) {
        // Points are numbered from 1 in the messages, and finiteness is tested first, so a NaN
        // frequency gets the finite-number message.
        if (!std::isfinite(spectrum.omega[i]) || !std::isfinite(spectrum.re[i]) || !std::isfinite(spectrum.negIm[i]))
            throw Error("Point " + std::to_string(i + 1) +
                        " of the spectrum holds a value that is not a finite number");
        if (spectrum.omega[i] <= 0.0)
            throw Error("Point " + std::to_string(i + 1) +
                        " of the spectrum has a frequency of zero or below; the analysis needs positive frequencies");
    }
}

void requireMinimumPoints(const MeasuredSpectrum& spectrum, size_t minimum, const char* analysisName)
{
    if (spectrum.size() < minimum)
        throw Error(std::string(analysisName) + " needs at least " + std::to_string(minimum) + " points");
}

double relativeDeviationPercent(double deviation, double reference, size_t& undefinedCount)
{
    if (reference == 0.0) {
        ++undefinedCount;
        return 0.0;
    }
    // For example, a deviation of 2 against a reference of -50 gives 4 %, because the reference's
    // sign is dropped.
    return checkedResult(deviation * 100.0 / std::fabs(reference));
}

}  // namespace quorv
