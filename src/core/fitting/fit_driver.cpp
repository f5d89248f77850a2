#include "fitting/fit_driver.h"

#include <algorithm>
#include <optional>
#include <span>

#include "evaluation/evaluator.h"
#include "fitting/alternative_starts.h"
#include "fitting/circuit_objective.h"
#include "fitting/free_parameters.h"
#include "fitting/parameter_errors.h"
#include "formula/formula_preprocess.h"
#include "formula/user_element.h"
#include "support/error.h"
#include "text/number_format.h"
#include "text/number_parse.h"

namespace quorv {
namespace {

// The table shows results with "." whatever the locale.
std::string tableText(double value) { return formatShort(value, '.'); }

// The integer settings of the fit, or the message of the first that is not an integer.
struct ParsedSettings {
    MinimiserSettings minimiser;
    int uCount = 1;
    std::optional<std::string> error;
};

ParsedSettings parseSettings(const WorkspaceSettings& s, const FitDriverOptions& options)
{
    ParsedSettings parsed;
    const MinimiserEntry* entry = findMinimiser(s.algorithm);
    const bool powellField = entry && entry->iterationField == IterationField::Powell;
    const std::string& limitText = powellField ? s.maxIterationsPowell : s.maxIterations;
    const std::optional<long long> limit = parseInteger(limitText);
    const std::optional<long long> plus = parseInteger(s.plusPoints);
    const std::optional<long long> maxDiv = parseInteger(s.maxDivisions);
    if (!limit)
        parsed.error = kIterationsErrorMessage;
    else if (!plus)
        parsed.error = kPlusPointsErrorMessage;
    else if (!maxDiv)
        parsed.error = kMaxDivErrorMessage;
    if (parsed.error) return parsed;
    const std::optional<long long> uCount = parseInteger(s.uCount);
    if (!uCount || *uCount > kMaxUParameters) {  // a count below 1 is left to the misfit check
        parsed.error = kUCountErrorMessage;
        return parsed;
    }
    parsed.uCount = static_cast<int>(*uCount);
    parsed.minimiser.iterationLimit = static_cast<int>(std::clamp<long long>(*limit, -2147483647LL, 2147483647LL));
    parsed.minimiser.plusPoints = static_cast<int>(std::clamp<long long>(*plus, -2147483647LL, 2147483647LL));
    parsed.minimiser.maxDivisions = static_cast<int>(std::clamp<long long>(*maxDiv, -2147483647LL, 2147483647LL));
    parsed.minimiser.seed = options.seed;
    return parsed;
}

// The first point whose frequency is zero or below: the circuit cannot be evaluated there.
std::optional<std::size_t> nonPositiveFrequency(const MeasuredSpectrum& m)
{
    for (std::size_t j = 0; j < m.size(); ++j)
        if (!(m.omega[j] > 0.0)) return j;
    return std::nullopt;
}

// Points the weighting mode can use; the fit needs more than P + 1 of them.
std::size_t usablePoints(const MeasuredSpectrum& m, Weighting mode)
{
    std::size_t n = 0;
    for (std::size_t j = 0; j < m.size(); ++j) n += pointUsable(mode, m.re[j], m.negIm[j]) ? 1 : 0;
    return n;
}

// "Result/In.Val." of every row as the initial values (an exact 0 becomes 1e-8), or the
// row that is not a number.
struct InitialValues {
    std::vector<double> values;
    std::vector<double> typed;  // as typed, before the zero replacement
    std::optional<int> badRow;
};

InitialValues readInitialValues(const ParameterTable& table)
{
    ParameterTable::ColumnReading column = table.readColumn(ParameterTable::kResultColumn);
    InitialValues initial{column.values, std::move(column.values), column.badRow};
    for (double& v : initial.values)
        if (v == 0.0) v = 1e-8;
    return initial;
}

// The bounded least-squares fit starts inside the limits: the first free row whose typed
// initial value lies outside them is named instead of being moved silently.
std::optional<std::string> startOutsideLimits(const ParameterTable& table, const std::vector<double>& typed,
                                              const FreeParameterObjective& objective)
{
    const std::span<const std::size_t> rows = objective.freeIndices();
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const std::size_t i = rows[k];
        const double v = i < typed.size() ? typed[i] : 0.0;
        if (!(v >= objective.lowerLimits()[k] && v <= objective.upperLimits()[k]))
            return "Initial value of " + table.parameterName(static_cast<int>(i + 1)) + " is outside its limits";
    }
    return std::nullopt;
}

// The previous values: each cell as a real (an exact 0 becomes 1e-14) in the table's
// form; a cell that is not a number (possible with "NM Simp") is kept as it stands.
std::vector<std::string> previousValues(const ParameterTable& table)
{
    std::vector<std::string> previous;
    for (std::size_t r = 1; r <= table.parameterCount(); ++r) {
        const std::string& text = table.cell(static_cast<int>(r), ParameterTable::kResultColumn);
        const std::optional<double> v = parseReal(text);
        previous.push_back(v ? tableText(*v == 0.0 ? 1e-14 : *v) : text);
    }
    return previous;
}

void writeColumn(ParameterTable& table, int column, const std::vector<std::string>& texts)
{
    for (std::size_t i = 0; i < texts.size(); ++i) table.setCell(static_cast<int>(i + 1), column, texts[i]);
}

}  // namespace

std::string nonPositiveFrequencyMessage(std::size_t point)
{
    return "Point " + std::to_string(point) +
           " of the spectrum has a frequency of zero or below; the fit needs positive frequencies";
}

FitDriver::FitDriver(Workspace& ws, FitControl& control, FitRecord& record, FitDriverOptions options)
    : ws_(ws), control_(control), record_(record), options_(std::move(options))
{}

FitOutcome FitDriver::end(FitEnd how, const std::string& message)
{
    if (!message.empty()) control_.showMessage(message);
    ws_.stopRequested = control_.stopRequested();
    return {how, message, fittingState_};
}

// Whether the fit at the free values x shows the deviation warning (or cannot even be
// evaluated by the plain evaluator, which a degenerate local minimum can cause).
bool FitDriver::deviates(FreeParameterObjective& objective, std::span<const double> freeValues, const UserElement& user,
                         Weighting mode) const
{
    std::vector<double> x(ws_.table.parameterCount());
    objective.expand(freeValues, x);
    try {
        PlainEvaluator plain(*ws_.plan, &user);
        FitStatisticsSums sums;
        for (std::size_t j = 0; j < ws_.measured.size(); ++j) {
            const std::optional<Impedance> z = plain.evaluate(x, ws_.measured.omega[j]);
            if (!z) return false;  // a formula error: no other start will do better
            sums.add(ws_.measured.re[j], ws_.measured.negIm[j], z->re, z->x);
        }
        return deviationWarning(sums.reduced(ws_.measured.size() - x.size()), mode);
    } catch (const Error&) {
        return true;
    }
}

// A least-squares fit from the user's start can end in a local minimum that misses the
// data by more than 2 %. Then further starts are tried (alternativeStart) until one ends
// without the warning; the fit with the smallest objective is kept. A good fit costs
// nothing more.
MinimiserResult FitDriver::tryAlternativeStarts(const MinimiserEntry& entry, MinimiserRun& run,
                                                FreeParameterObjective& objective, const std::vector<double>& start,
                                                std::vector<double>& best, MinimiserResult result,
                                                const UserElement& user, Weighting mode)
{
    auto objectiveAt = [&objective](const std::vector<double>& v) {
        std::copy(v.begin(), v.end(), objective.current().begin());
        double sum = 0.0;
        objective.evaluate(VectorSelector::Current, sum);
        return sum;
    };
    int iterations = result.iterations;
    double bestValue = objectiveAt(best);
    for (int k = 1; k <= kAlternativeStarts; ++k) {
        if (control_.stopRequested() || objective.formulaError() || !deviates(objective, best, user, mode)) break;
        std::vector<double> x =
            alternativeStart(start, run.settings.magnitudes, objective.lowerLimits(), objective.upperLimits(), k);
        std::copy(x.begin(), x.end(), objective.current().begin());
        const MinimiserResult again = entry.run(run, x);
        iterations += again.iterations;
        if (objective.formulaError()) break;
        const double value = objectiveAt(x);
        if (value < bestValue) {
            bestValue = value;
            best = x;
            result = again;
        }
    }
    result.iterations = iterations;
    result.iterationReport = "number of iterations =" + std::to_string(iterations);
    return result;
}

FitOutcome FitDriver::fitModel()
{
    control_.letEventsRun();
    ws_.formulaError = false;
    ws_.stopRequested = false;
    control_.clearStop();
    fittingState_ = false;

    // Checks before anything changes, in their order.
    const MeasuredSpectrum& measured = ws_.measured;
    if (measured.empty()) return end(FitEnd::Message, kNoDataMessage);
    const ParsedSettings settings = parseSettings(ws_.settings, options_);
    if (settings.error) return end(FitEnd::Message, *settings.error);
    if (ws_.circuit.hasUserElement()) {
        // The edit fields show the rewritten formulas afterwards, as the window's do.
        if (auto misfit = preprocessFormulas(ws_.settings.reFormula, ws_.settings.negImFormula, settings.uCount))
            return end(FitEnd::Message, *misfit);
    }
    if (!ws_.plan || !ws_.table.fittingLayout()) throw Error("A circuit of at least two elements is needed");
    if (!validWeighting(ws_.settings.weighting)) throw Error("Invalid weighting mode");

    LimitsReading limits = ws_.table.readLimits();
    if (limits.error) control_.showMessage(*limits.error);  // the fit goes on

    const std::size_t P = ws_.table.parameterCount();
    if (ws_.plan->parameterCount != P) throw Error("The parameter table does not match the circuit");
    const auto mode = static_cast<Weighting>(ws_.settings.weighting);
    if (const auto point = nonPositiveFrequency(measured))
        return end(FitEnd::Message, nonPositiveFrequencyMessage(*point + 1));
    const std::size_t usable = usablePoints(measured, mode);
    if (usable == 0) return end(FitEnd::Message, kNoUsablePointsMessage);
    if (!(usable > P + 1)) return end(FitEnd::Message, kTooFewPointsMessage);

    // A text without a runner reads the initial values and leaves them as the result.
    const std::string algorithm = ws_.settings.algorithm;
    const MinimiserEntry* entry = findMinimiser(algorithm);
    const bool readsInitialValues = !entry || entry->readsInitialValues;
    const bool bounded = entry && entry->bounded;
    UserElement user(ws_.settings.reFormula, ws_.settings.negImFormula);
    CircuitObjective objective(*ws_.plan, &user, measured, mode, ws_.weights, limits.upper, limits.lower);

    if (options_.enterFittingState) options_.enterFittingState();
    fittingState_ = true;
    control_.letEventsRun();

    // Initial values (ignored by an algorithm that starts from random points).
    InitialValues initial = readInitialValues(ws_.table);
    if (readsInitialValues && initial.badRow)
        return end(FitEnd::Message, ws_.table.valueMessage(kInitialValuesMessage, *initial.badRow));
    std::vector<double> x(P, 0.0);
    std::copy(initial.values.begin(), initial.values.end(), x.begin());
    record_.previousValues = previousValues(ws_.table);

    // The minimisers see the free parameters only; fixed rows keep their values exactly.
    FreeParameterObjective freeObjective(objective);
    if (bounded) {
        if (std::optional<std::string> outside = startOutsideLimits(ws_.table, initial.typed, freeObjective))
            return end(FitEnd::Message, *outside);
    }
    freeObjective.expand(freeObjective.freeOf(x), x);  // fixed rows at their limits
    std::vector<double> freeX = freeObjective.freeOf(x);
    if (readsInitialValues) std::copy(freeX.begin(), freeX.end(), freeObjective.current().begin());

    // Dispatch; a text without a runner leaves the initial values as the result, and so
    // does a table without a free parameter.
    MinimiserResult minimiser;
    if (entry && !freeX.empty()) {
        MinimiserRun run{freeObjective, control_, settings.minimiser};
        const std::vector<const ParameterSpec*> rows = parameterRows(ws_.circuit.counts(), settings.uCount);
        for (std::size_t i : freeObjective.freeIndices())
            run.settings.magnitudes.push_back(i < rows.size() && rows[i]->magnitude);
        const std::vector<double> freeStart = freeX;
        minimiser = entry->run(run, freeX);
        if (bounded)
            minimiser = tryAlternativeStarts(*entry, run, freeObjective, freeStart, freeX, minimiser, user, mode);
        freeObjective.expand(freeX, x);
    }
    ws_.formulaError = objective.formulaError();
    if (ws_.formulaError) return end(FitEnd::FormulaError, kFormulaErrorMessage);
    writeColumn(ws_.table, ParameterTable::kResultColumn, [&] {
        std::vector<std::string> texts;
        for (double v : x) texts.push_back(tableText(v));
        return texts;
    }());

    // The fitted spectrum and the statistics, with the plain evaluator.
    PlainEvaluator plain(*ws_.plan, &user);
    FittedSpectrum fitted;
    fitted.resize(measured.size());
    FitStatisticsSums sums;
    for (std::size_t j = 0; j < measured.size(); ++j) {
        const std::optional<Impedance> z = plain.evaluate(x, measured.omega[j]);
        if (!z) {
            ws_.formulaError = true;
            return end(FitEnd::FormulaError, kFormulaErrorMessage);
        }
        fitted.re[j] = z->re;
        fitted.negIm[j] = z->x;
        sums.add(measured.re[j], measured.negIm[j], z->re, z->x);
    }
    ws_.fitted = std::move(fitted);

    const FitStatistics reduced = sums.reduced(measured.size() - P);
    record_.made = true;
    record_.algorithm = algorithm;
    record_.weighting = mode;
    record_.statistics = reduced;
    record_.statisticsLines = statisticsLines(reduced, minimiser.iterationReport, options_.decimalSeparator);
    record_.warning = deviationWarning(reduced, mode);
    record_.minimiser = minimiser;
    record_.result = x;

    ParameterErrorEstimate errors =
        estimateParameterErrors(plain, measured, mode, x, referenceStatistic(reduced, mode), control_);
    writeColumn(ws_.table, ParameterTable::kErrorColumn, errors.texts);
    record_.uncertainty =
        estimateFitUncertainty(freeObjective, freeX, freeObjective.freeIndices(), 2 * usablePoints(measured, mode));
    if (errors.formulaError) {
        // The fit stands; only the errors from the failing parameter on are unknown.
        control_.showMessage(kFormulaErrorMessage);
    }
    return end(FitEnd::Completed, "");
}

void restorePreviousValues(ParameterTable& table, const FitRecord& record)
{
    const std::size_t rows = std::min(record.previousValues.size(), table.parameterCount());
    for (std::size_t i = 0; i < rows; ++i)
        table.setCell(static_cast<int>(i + 1), ParameterTable::kResultColumn, record.previousValues[i]);
}

}  // namespace quorv
