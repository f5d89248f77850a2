/*
 * Runs a simulation from the Simulation page. It validates the typed settings in a fixed order,
 * and each failure returns an outcome carrying only a message. Otherwise it builds the frequency
 * grid and evaluates the compiled plan at each frequency, with a UserElement made from the
 * possibly rewritten formulas. degenerateAxisLimits supplies fixed axes when the curve spans too
 * little to scale automatically.
 */
#include "simulation/simulation.h"

#include <algorithm>

#include "evaluation/evaluator.h"
#include "formula/formula_preprocess.h"
#include "simulation/frequency_grid.h"
#include "support/constants.h"
#include "text/number_parse.h"

namespace quorv {
namespace {

// An outcome with a message, so ok() is false.
SimulationOutcome failure(std::string message)
{
    SimulationOutcome outcome;
    outcome.message = std::move(message);
    return outcome;
}

}  // namespace

SimulationOutcome simulate(const Workspace& ws)
{
    const WorkspaceSettings& s = ws.settings;
    auto points = parseInteger(s.simulationPoints);
    if (!points || *points < 1 || *points > kMaxSimulationPoints) return failure("Invalid numeric imput: Points!");
    auto fmin = parseReal(s.simulationFrom);
    if (!fmin || *fmin <= 0) return failure("invalid Frequency range");
    auto fmax = parseReal(s.simulationTo);
    // fmax equal to fmin is accepted, and every grid point is then that frequency.
    if (!fmax || *fmax <= 0 || *fmax < *fmin) return failure("invalid Frequency range");
    // A count below 1 is an integer all the same: the misfit check reports it for a
    // user-defined element, and without one it does not matter.
    auto uCount = parseInteger(s.uCount);
    if (!uCount || *uCount > kMaxUParameters) return failure("Invalid number of U-element parameters");
    // These are copies, because preprocessing rewrites the texts in place while the workspace
    // stays unchanged.
    std::string reFormula = s.reFormula, negImFormula = s.negImFormula;
    if (ws.circuit.hasUserElement()) {
        auto misfit = preprocessFormulas(reFormula, negImFormula, *uCount);
        if (misfit) {
            SimulationOutcome outcome = failure(*misfit);
            // The rewritten texts are returned even on a misfit, so the edit fields can show them.
            outcome.preprocessedFormulas = {reFormula, negImFormula};
            return outcome;
        }
    }
    // This runs after the formula checks, so a formula misfit is reported before a missing
    // circuit.
    if (!ws.circuitReady() || !ws.plan) return failure("A circuit of at least two elements is needed");

    UserElement user(reFormula, negImFormula);
    const EvaluationPlan& plan = *ws.plan;
    auto values = ws.table.readColumn(ParameterTable::kValueColumn);
    SimulationOutcome outcome;
    if (ws.circuit.hasUserElement()) outcome.preprocessedFormulas = {reFormula, negImFormula};
    // The grid is built before the value check, so an "invalid fixed value" outcome still carries
    // its frequencies but no impedances.
    outcome.spectrum.freq = logFrequencyGrid(*fmin, *fmax, static_cast<size_t>(*points));
    if (values.badRow) {
        outcome.message = "invalid fixed value";
        return outcome;
    }

    const size_t m = outcome.spectrum.freq.size();
    outcome.spectrum.re.resize(m);
    outcome.spectrum.negIm.resize(m);
    PlainEvaluator evaluator(plan, &user);
    for (size_t i = 0; i < m; ++i) {
        auto z = evaluator.evaluate(values.values, angularFrequency(outcome.spectrum.freq[i]));
        // Evaluation stops at the first failing frequency. The remaining entries stay zero, and
        // the message is left to the engine's caller.
        if (!z) {
            outcome.formulaError = true;
            return outcome;
        }
        outcome.spectrum.re[i] = z->re;
        outcome.spectrum.negIm[i] = z->x;
    }
    outcome.fixedAxes = degenerateAxisLimits(outcome.spectrum);
    return outcome;
}

std::optional<AxisLimits> degenerateAxisLimits(const SimulatedSpectrum& spectrum)
{
    if (spectrum.empty()) return std::nullopt;
    auto [xMin, xMax] = std::minmax_element(spectrum.re.begin(), spectrum.re.end());
    auto [yMin, yMax] = std::minmax_element(spectrum.negIm.begin(), spectrum.negIm.end());
    // If both spans reach 1e-6, automatic scaling is kept. Otherwise both axes are fixed, the left
    // limits from negIm and the bottom limits from re; a flat negIm curve is one example.
    if (*xMax - *xMin >= 1e-6 && *yMax - *yMin >= 1e-6) return std::nullopt;
    auto [left, leftMax] = paddedRange(*yMin, *yMax);
    auto [bottom, bottomMax] = paddedRange(*xMin, *xMax);
    return AxisLimits{left, leftMax, bottom, bottomMax};
}

}  // namespace quorv
