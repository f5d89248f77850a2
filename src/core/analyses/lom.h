#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/exact_decimal.h"
#include "support/poll.h"
#include "workspace/impedance_data.h"

namespace quorv {

inline constexpr const char* kInvalidIncrementMessage = "Invalid increment";

// The increments the window offers, and its initial one.
inline constexpr const char* kLomIncrementTexts[] = {"0.01", "0.02", "0.05", "0.1", "0.2", "0.25", "0.5", "1"};
inline constexpr const char* kDefaultLomIncrementText = "0.1";

// Value histograms cover log10 values from kLomLowestLog to kLomHighestLog, slope
// histograms slopes from -kLomSlopeRange to kLomSlopeRange; the slope bin width is
// the increment divided by kLomSlopeWidthDivisor.
inline constexpr double kLomLowestLog = -12.0;
inline constexpr double kLomHighestLog = 6.0;
inline constexpr double kLomSlopeRange = 2.0;
inline constexpr double kLomSlopeWidthDivisor = 4.5;
// The largest increment the window lets through (larger typed values become it),
// and the smallest one accepted (1 / kLomSmallestIncrementInverse), which bounds
// the bin count at 18 000.
inline constexpr int kLomLargestIncrement = 2;
inline constexpr int kLomSmallestIncrementInverse = 1000;
// Marks a logarithmic slope that could not be formed.
inline constexpr double kLomSlopeNotFormed = 10.0;

// The rule of the increment box: a text that is not a number becomes "0.1", a
// number above 2 becomes "2"; anything else stays as typed.
std::string normaliseLomIncrementText(std::string_view text);

// The increment text as the decimal typed; empty when it is not a number.
std::optional<ExactDecimal> parseLomIncrement(std::string_view text);

// One histogram as drawn: bar positions and counts.
struct LomHistogram {
    std::vector<double> x;
    std::vector<double> count;
};

// Results of one LOM analysis. Per-point arrays are in stored order. A local
// parameter that cannot be formed (equal neighbouring frequencies, a zero
// derivative, a zero time constant, a value that is not finite) is 0, so that it
// counts as "not positive" and is left out like any other non-positive value.
struct LomResult {
    double increment = 0.0;                      // inc
    int valueBins = 0;                           // K = round(18 / inc), rounded as the decimal typed
    double slopeWidth = 0.0;                     // r = inc / 4.5
    int slopeBins = 0;                           // S = round(4 / r) = K
    std::vector<double> a, b;                    // dReZ/domega and -d(y/omega)/domega
    std::vector<double> timeConstant;            // T_i = -b_i / a_i
    std::vector<double> resistance;              // R_i
    std::vector<double> capacitance;             // C_i = T_i / R_i
    std::vector<double> slopeT, slopeR, slopeC;  // 10 where not formed
    LomHistogram logT, logR, logC;               // x = bin centres
    LomHistogram slopeTHist, slopeRHist;         // x = slope bin centres c_i
    LomHistogram slopeCHist;                     // x = 1 - c_i (drawn mirrored about 0.5)
    bool stopped = false;                        // the progress poll asked to stop
};

// The four charts of the window, numbered as their "Save Data" items.
enum class LomChart { TimeConstants = 1, Resistances = 2, Capacitances = 3, Slopes = 4 };

// Counting rules of one value; every value is counted in exactly one bin. The
// bins tile the range without overlap or gap: bin i covers (i inc - 12, (i+1) inc - 12]
// (closed at the top), bin 0 also everything below, and the last bin runs from
// (K-1) inc - 12 to 6 and also takes everything above (so it is narrower or wider
// than inc when 18 / inc is not a whole number). A slope s in [-2, 2] the same
// with width r from -2 to 2, bin 0 from -2 on; other slopes and the not-formed
// mark 10 are not counted.
void countLogValue(double e, double inc, std::vector<double>& count);
void countSlope(double s, double r, std::vector<double>& count);

// Runs the analysis. Raises "No data" for an empty spectrum, "Invalid increment"
// for an increment outside [0.001, 2], and a clear message for fewer than two points.
// progress hears the fraction done between the steps and can stop the analysis.
LomResult runLom(const MeasuredSpectrum& spectrum, const ExactDecimal& increment, const ProgressPoll& progress = {});

// The "Save Data" file of one chart (header, then one line per bin in the fixed
// form, CR LF line ends); empty when the chart has no bars.
std::string lomSaveData(const LomResult& result, LomChart chart);

// The short help message of the window ("?"), lines separated by CR LF.
std::string lomShortHelpText();

}  // namespace quorv
