/*
 * Removes an equivalent circuit's impedance from a measured spectrum, point by point, in series or
 * in parallel. The workspace overload gathers the parameter vector from the table's result column
 * and the user-defined element from the settings. It then calls the spectrum overload, which
 * evaluates the circuit at each frequency on a copy and writes that copy back only when every
 * point is done.
 */
#include "analyses/circuit_subtraction.h"

#include "evaluation/evaluator.h"
#include "formula/formula_preprocess.h"
#include "support/error.h"

namespace quorv {

std::string subtractCircuitConfirmation(Connection connection)
{
    // Only the connection word differs between the series and parallel texts.
    return std::string(
               "The impedance of the assembled EEC (calculated using \r\n"
               "parameter  values listed in Results/In.Val column)\r\n"
               "will be subtracted (assuming a ") +
           (connection == Connection::Series ? "series" : "parallel") +
           " connection)\r\nfrom the experimental EIS spectrum";
}

CircuitSubtractionOutcome subtractCircuit(MeasuredSpectrum& spectrum, const EvaluationPlan& plan,
                                          const UserElement* user, std::span<const double> parameters,
                                          Connection connection, const PollCallback& poll)
{
    if (parameters.size() != plan.parameterCount) throw Error(kParametersErrorMessage);
    PlainEvaluator evaluator(plan, user);
    // Because the work is done on a copy, an early return for a stop or a formula error leaves the
    // caller's spectrum as it was.
    MeasuredSpectrum result = spectrum;
    for (size_t i = 0; i < result.size(); ++i) {
        // The poll is asked once per point, before that point is evaluated.
        if (pollStop(poll)) return CircuitSubtractionOutcome::Stopped;
        const double w = result.omega[i];
        const auto z = evaluator.evaluate(parameters, w);
        if (!z) return CircuitSubtractionOutcome::FormulaError;
        const Impedance point{result.re[i], result.negIm[i]};
        const Impedance rest = connection == Connection::Series
                                   ? subtractSeries(point, impedanceForSeriesSubtraction(*z, w))
                                   : subtractParallel(point, admittanceForSubtraction(*z, w));
        result.re[i] = rest.re;
        result.negIm[i] = rest.x;
    }
    spectrum = std::move(result);
    return CircuitSubtractionOutcome::Done;
}

void subtractCircuit(Workspace& ws, Connection connection, const PollCallback& poll)
{
    if (!ws.circuitReady() || !ws.plan) throw Error("A circuit of at least two elements is needed");
    // The column exists only in the Fitting layout of the table.
    if (!ws.table.fittingLayout()) throw Error(kParametersErrorMessage);
    const auto reading = ws.table.readColumn(ParameterTable::kResultColumn);
    if (reading.badRow) throw Error(kParametersErrorMessage);
    // The formulas are read as simulation and fitting read them: preprocessed.
    std::string reFormula = ws.settings.reFormula, negImFormula = ws.settings.negImFormula;
    if (ws.circuit.hasUserElement()) {
        // A misfit between the formulas and the element's parameter count is raised as its
        // message; without a user element the formulas are not checked.
        if (auto misfit = preprocessFormulas(reFormula, negImFormula, static_cast<int>(ws.uParameterCount)))
            throw Error(*misfit);
    }
    const UserElement user(reFormula, negImFormula);
    // A Stopped outcome returns quietly with the spectrum unchanged; only a formula error sets the
    // flag and raises.
    if (subtractCircuit(ws.measured, *ws.plan, &user, reading.values, connection, poll) ==
        CircuitSubtractionOutcome::FormulaError) {
        ws.formulaError = true;
        throw Error(kFormulaErrorMessage);
    }
}

}  // namespace quorv
