#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "circuit/parameter_table.h"
#include "fitting/fit_statistics.h"
#include "fitting/fit_uncertainty.h"
#include "fitting/minimiser.h"
#include "fitting/weighting.h"
#include "workspace/workspace.h"

namespace quorv {

class FreeParameterObjective;
class UserElement;

// Messages of the fit, in the order the checks run.
inline constexpr const char* kNoDataMessage = "data to fit?";
inline constexpr const char* kIterationsErrorMessage = "Number of iterations error";
inline constexpr const char* kPlusPointsErrorMessage = "Plus points error";
inline constexpr const char* kMaxDivErrorMessage = "Max. div. error";
inline constexpr const char* kUCountErrorMessage = "Invalid number of U-element parameters";
inline constexpr const char* kLimitsErrorMessage = "Limits error";
inline constexpr const char* kTooFewPointsMessage = "Number of data points must be > than number of parameters";
inline constexpr const char* kInitialValuesMessage = "Invalid Initial Values";
// Instead of kTooFewPointsMessage when the weighting mode can use no point at all.
inline constexpr const char* kNoUsablePointsMessage =
    "The weighting excludes every data point: each has a zero value that it divides by";
// "Point K of the spectrum has a frequency of zero or below; ..." for the first such point.
std::string nonPositiveFrequencyMessage(std::size_t point);

// What the last fit leaves for later commands: the results line, the project file, the
// statistics box, "Restore Previous Parameter Values".
struct FitRecord {
    bool made = false;      // a fit has completed since start-up
    std::string algorithm;  // the algorithm text of the last fit
    Weighting weighting = Weighting::Amplitude;
    FitStatistics statistics;                  // reduced: each sum divided by N - P
    std::vector<std::string> statisticsLines;  // the statistics box
    bool warning = false;                      // the deviation warning is shown
    MinimiserResult minimiser;                 // info and iteration counts of the last run
    std::vector<double> result;                // the fitted parameters at full precision (table order)
    FitUncertainty uncertainty;                // standard errors, intervals, correlations, AIC/BIC
    // "Result/In.Val." as it was at the start of the last fit, as RestorePrevious writes it.
    std::vector<std::string> previousValues;
};

// Settings of the fit that are not workspace items.
struct FitDriverOptions {
    std::optional<std::uint64_t> seed;  // random seed of the simplex-based minimisers
    char decimalSeparator = '.';        // of the statistics box (the window passes the locale's)
    // Called once every check has passed, just before the minimiser runs: the window
    // enters its fitting state here. The circuit suggestion batch leaves it empty.
    std::function<void()> enterFittingState;
};

// How a fit ended.
enum class FitEnd {
    Completed,     // table, fitted spectrum, statistics and errors are filled
    Message,       // ended by one of the messages above (already shown)
    FormulaError,  // the user-defined element failed; its message was shown
};

struct FitOutcome {
    FitEnd end = FitEnd::Message;
    std::string message;               // the message that ended the fit, if any
    bool fittingStateEntered = false;  // enterFittingState was called
};

// "Fit Model", without the window: validates the settings, prepares the objective, runs
// the minimiser of the algorithm text, writes the results into "Result/In.Val.", computes
// the fitted spectrum, the statistics, the deviation warning and the "Error %" column.
// Messages, progress, event processing and the stop flag go through the FitControl; an
// arithmetic fault that no step absorbs raises quorv::Error.
class FitDriver {
public:
    FitDriver(Workspace& ws, FitControl& control, FitRecord& record, FitDriverOptions options = {});

    FitOutcome fitModel();

private:
    FitOutcome end(FitEnd how, const std::string& message);
    bool deviates(FreeParameterObjective& objective, std::span<const double> freeValues, const UserElement& user,
                  Weighting mode) const;
    MinimiserResult tryAlternativeStarts(const MinimiserEntry& entry, MinimiserRun& run,
                                         FreeParameterObjective& objective, const std::vector<double>& start,
                                         std::vector<double>& best, MinimiserResult result, const UserElement& user,
                                         Weighting mode);

    Workspace& ws_;
    FitControl& control_;
    FitRecord& record_;
    FitDriverOptions options_;
    bool fittingState_ = false;
};

// "Restore Previous Parameter Values": the previous values back into "Result/In.Val.".
void restorePreviousValues(ParameterTable& table, const FitRecord& record);

}  // namespace quorv
