#pragma once

// The interface shared by every minimiser of the fit ("NM Simp", "Powell", "LevMarq",
// "Newton", "PAM", "LBFG"). A minimiser sees the fit only through FitObjective (the
// misfit and the two parameter vectors it evaluates) and FitControl (progress, letting
// pending events run, the stop flag, messages); the fit driver provides both. Tests give
// a minimiser a small FitObjective of their own (for example a sum of squares).
//
// Parameter vectors are indexed from 0 here: entry i belongs to row i+1 of the parameter
// table. Routines whose published form counts from 1 translate internally.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/poll.h"

namespace quorv {

// Which parameter vector the scalar objective evaluates.
enum class VectorSelector {
    Current = 1,  // the running point of every minimiser
    Trial = 2,    // trial points of the simplex and of the Powell line search
};

// The misfit of the circuit against the measured spectrum, seen by the minimisers.
class FitObjective {
public:
    virtual ~FitObjective() = default;

    // P, the number of parameters (the length of every parameter vector and limit vector).
    virtual std::size_t parameterCount() const = 0;
    // N, the number of measured points.
    virtual std::size_t pointCount() const = 0;
    // The length of the residual form's output (the circuit objective: 2 N, a real and an
    // imaginary deviation per point).
    virtual std::size_t residualCount() const = 0;

    // The two parameter vectors, owned by the objective. A minimiser writes its point here
    // before it evaluates; the evaluation may write back into the vector (a guard turns a
    // zero capacitance into 1e-10), and such changes are meant to be seen by the minimiser.
    virtual std::span<double> current() = 0;
    virtual std::span<double> trial() = 0;

    // Upper and lower limit of every parameter; equal limits mark a fixed parameter.
    virtual std::span<const double> upperLimits() const = 0;
    virtual std::span<const double> lowerLimits() const = 0;

    // Scalar form: sum := the weighted sum of the per-point terms for the selected vector.
    // While the formula error flag is set it returns at once and leaves sum untouched.
    virtual void evaluate(VectorSelector which, double& sum) = 0;

    // Residual form (Levenberg-Marquardt only): residuals := signed weighted deviations of
    // the current vector whose squares sum to the scalar form, so that a least-squares
    // method minimises the objective itself. residuals has residualCount() entries. While
    // the formula error flag is set it returns at once and leaves residuals untouched.
    virtual void evaluateResiduals(std::span<double> residuals) = 0;

    // The formula error flag: set when the user-defined element's formulas failed during
    // an evaluation. Every minimiser tests it after its evaluations and abandons its run.
    virtual bool formulaError() const = 0;
};

// Progress, event processing, the stop flag and messages of a running fit. Copyable
// callbacks, any of which may be empty (tests usually leave them all empty).
class FitControl {
public:
    using ProgressCallback = std::function<void(int position)>;            // progress bar 0 ... 100
    using MessageCallback = std::function<void(const std::string& text)>;  // a message box

    FitControl() = default;
    FitControl(PollCallback poll, ProgressCallback progress, MessageCallback message)
        : poll_(std::move(poll)), progress_(std::move(progress)), message_(std::move(message))
    {}

    // "Process pending messages": lets the caller's pending events run (the Stop button
    // among them) and returns the stop flag. A true answer from the poll sets the flag.
    bool letEventsRun()
    {
        if (pollStop(poll_)) stop_ = true;
        return stop_;
    }
    // The stop flag as it stands, without letting events run.
    bool stopRequested() const { return stop_; }
    void requestStop() { stop_ = true; }
    void clearStop() { stop_ = false; }  // the driver, at the start of each fit

    // Moves the progress bar to position (0 ... 100).
    void setProgress(int position) const
    {
        if (progress_) progress_(position);
    }
    // Shows one of the fit's messages, for example "Fitting is stopped by user".
    void showMessage(const std::string& text) const
    {
        if (message_) message_(text);
    }

private:
    PollCallback poll_;
    ProgressCallback progress_;
    MessageCallback message_;
    bool stop_ = false;
};

// The driver's settings that some minimisers read.
struct MinimiserSettings {
    int iterationLimit = 10000;  // "Max. iterations" (simplex), or its "Powell" field
    int plusPoints = 3;          // simplex vertices beyond P
    int maxDivisions = 100;      // failed simplex steps before a convergence test
    // Seed of the random generator of "NM Simp", "Powell", "Newton" (their simplex polish)
    // and "PAM"; none means a seed from the clock. Fixed by tests and `quorv fit --seed N`.
    std::optional<std::uint64_t> seed;
    // Per parameter the minimiser sees: a magnitude that spans decades, which "LevMarq"
    // varies on a logarithmic scale. Empty: none.
    std::vector<bool> magnitudes;
};

// Everything a runner gets besides its start point.
struct MinimiserRun {
    FitObjective& objective;
    FitControl& control;
    MinimiserSettings settings;
};

// What a runner reports. The meaning of info is documented by each minimiser next to its
// runner; the driver does not act on it.
struct MinimiserResult {
    int info = 0;
    int iterations = 0;  // the main count the runner reports
    // Line 6 of the statistics box, for example "number of iterations =12" or
    // "number of iterations = 3+5"; empty when the algorithm writes no such line ("LBFG").
    std::string iterationReport;
};

// A runner performs the whole minimisation of one algorithm text, its rounds included.
// On entry x holds the initial values (the driver has also copied them into
// objective.current()); "NM Simp" ignores them. On return x holds the result the driver
// writes into the table. A runner returns early, with x at its last point, when the
// formula error flag is set or (where its algorithm polls) when the stop flag is set.
using MinimiserRunner = MinimiserResult (*)(MinimiserRun& run, std::span<double> x);

// The field of the Fitting page that holds an algorithm's iteration limit.
enum class IterationField {
    Shared,  // "Max. iterations", shown but not editable while the algorithm is chosen
    Edited,  // "Max. iterations", editable
    Powell,  // the Powell page's own "Max. iterations" field, editable
};

// One row of the dispatch table: the exact, case-sensitive algorithm text, its runner
// and what the driver, the window and the command line need to know about it.
struct MinimiserEntry {
    std::string_view algorithm;
    MinimiserRunner run;
    bool readsInitialValues;  // false: starts from random points ("NM Simp")
    IterationField iterationField;
    bool drawsRandomNumbers;  // its result depends on MinimiserSettings::seed
    // Keeps its points inside the limits: a start outside them is refused before the
    // run, and a run that misses the data is tried again from alternative starts.
    bool bounded;
    bool inSelector;  // an item of the window's "Algorithm" box (the rest come from projects)
};

// The dispatch table (minimiser_table.cpp): one row per algorithm text. A text that is
// not in it runs no minimiser. Each minimiser adds its own row there.
const std::vector<MinimiserEntry>& minimiserTable();

// The row for an algorithm text, or nullptr.
const MinimiserEntry* findMinimiser(std::string_view algorithm);

}  // namespace quorv
