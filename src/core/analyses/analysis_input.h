#pragma once

#include <cstddef>

#include "workspace/impedance_data.h"

namespace quorv {

// Shown when an analysis is asked for without a measured spectrum.
inline constexpr const char* kNoMeasuredDataMessage = "No data";

// Raises "No data" for an empty spectrum, and a clear message when a value is not
// finite or a frequency is zero or negative: every analysis takes logarithms of
// the frequencies or divides by them, so it cannot give a meaningful result then.
void requireAnalysableSpectrum(const MeasuredSpectrum& spectrum);

// Raises the analysis' own message when the spectrum has fewer points than it needs.
void requireMinimumPoints(const MeasuredSpectrum& spectrum, size_t minimum, const char* analysisName);

// The relative deviation in per cent, deviation * 100 / |reference|. A reference
// of exactly 0 has no relative deviation: the value is then 0 and undefinedCount
// is raised by one, so that the caller can say how many bars mean "undefined".
double relativeDeviationPercent(double deviation, double reference, size_t& undefinedCount);

}  // namespace quorv
