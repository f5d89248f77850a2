#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/poll.h"
#include "text/exact_decimal.h"
#include "workspace/impedance_data.h"

namespace quorv {

inline constexpr const char* kInvalidKkRatioMessage = "Invalid N/M ratio";

// The ratios of time constants to data points the window offers, and its initial one.
inline constexpr const char* kKkRatioTexts[] = {"0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1"};
inline constexpr const char* kDefaultKkRatioText = "0.5";

// Results of one linear Kramers-Kronig test, in the data's own order.
struct LinearKkResult {
    int timeConstantCount = 0;                // M
    std::vector<double> characteristicOmega;  // omega_k = 1/tau_k, k = 0 ... M-1
    std::vector<double> frequency;            // f_i = omega_i / (2 pi), Hz
    std::vector<double> fittedRe;             // R^_i
    std::vector<double> fittedNegIm;          // y^_i
    std::vector<double> deltaRe;              // (R^_i - ReZ_i) * 100 / |ReZ_i|, per cent
    std::vector<double> deltaIm;              // (y^_i - y_i) * 100 / |y_i|, per cent
    // Components whose measured value is exactly 0 have no relative residual;
    // they are given as 0 and counted here.
    size_t undefinedResiduals = 0;
    bool stopped = false;  // the poll callback asked to stop; nothing else is set
};

// The ratio text of the window as the decimal typed; empty when it is not a number.
std::optional<ExactDecimal> parseKkRatio(std::string_view text);

// M = N * ratio rounded to the nearest integer, ties to even, as the decimal typed
// (45 points and ratio 0.7 give 31.5 and M = 32).
int linearKkTimeConstantCount(size_t pointCount, const ExactDecimal& ratio);

// The M characteristic angular frequencies: logarithmically even between the
// first and the last measured omega, in the data's own order (descending data
// give descending values), the ends equal to the measured ones. M >= 2.
std::vector<double> linearKkCharacteristicOmegas(double firstOmega, double lastOmega, int m);

// Fits the spectrum by M series Voigt elements with fixed time constants, the
// real and the imaginary part separately by least squares (SvdLeastSquaresSolver),
// and gives the relative residuals. The real part uses a series resistance in place
// of the element with the highest characteristic frequency, whichever order the
// points are stored in. Raises "No data" for an empty spectrum,
// "Invalid N/M ratio" for a ratio outside (0, 1], a clear message when N * ratio
// gives fewer than two time constants, and "The KK test of N points needs X GB;
// reduce the ratio or use a fragment" when its arrays would exceed memoryBudget
// bytes (0: half of the physical memory). progress hears the fraction done between
// the solver's blocks and can stop the test.
LinearKkResult runLinearKk(const MeasuredSpectrum& spectrum, const ExactDecimal& ratio,
                           const ProgressPoll& progress = {}, std::size_t memoryBudget = 0);

// The bytes the test of n points with m time constants allocates.
double linearKkMemoryBytes(int n, int m);

// The "Save Data" file: "Freq dIm dRe", then f, dIm and dRe per point in the
// fixed form, CR LF line ends; empty when there are no points.
std::string linearKkSaveData(const LinearKkResult& result);

}  // namespace quorv
