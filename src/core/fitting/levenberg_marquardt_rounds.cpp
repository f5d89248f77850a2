#include "fitting/levenberg_marquardt_rounds.h"

#include <string>

#include "fitting/levenberg_marquardt.h"
#include "fitting/logarithmic_variables.h"
#include "fitting/residual_jacobian.h"

namespace quorv {
namespace {

constexpr int kRoundIterations = 250;
constexpr double kGradientTolerance = 1e-10;
constexpr double kReductionTolerance = 1e-15;
constexpr double kStepTolerance = 1e-10;
// A round that used at least this many outer iterations is followed by another.
constexpr int kAnotherRound = 249;

void showRoundProgress(const FitControl& control, int round)
{
    static constexpr int kPositions[] = {10, 30, 60, 90};
    if (round >= 0 && round < 4) control.setProgress(kPositions[round]);
}

}  // namespace

MinimiserResult runLevenbergMarquardt(MinimiserRun& run, std::span<double> x)
{
    FitObjective& objective = run.objective;
    FitControl& control = run.control;
    int iterations = 0;
    ResidualJacobian problem(objective, control, iterations);
    // Tolerances tight enough that the fit ends at the least-squares optimum to about
    // 1e-9 of each value (the reduction and step tests, or no reduction left to make).
    const LevenbergMarquardtSettings settings{kGradientTolerance, kReductionTolerance, kStepTolerance,
                                              kRoundIterations};
    LogarithmicVariables variables(problem, objective.lowerLimits(), objective.upperLimits(), x,
                                   run.settings.magnitudes);
    const LevenbergMarquardtBounds bounds{variables.lowerBounds(), variables.upperBounds()};
    std::vector<double> y = variables.toVariables(x);

    MinimiserResult result;
    int rounds = 0;
    do {
        if (objective.formulaError()) break;
        control.letEventsRun();
        showRoundProgress(control, rounds);
        iterations = 0;
        ++rounds;
        result.info = levenbergMarquardt(variables, objective.residualCount(), y, settings, bounds);
        variables.toParameters(y, x);
        if (objective.formulaError()) break;
    } while (iterations >= kAnotherRound && !control.stopRequested());
    if (!objective.formulaError()) control.setProgress(95);

    result.iterations = (rounds - 1) * kRoundIterations + iterations;
    result.iterationReport = "number of iterations =" + std::to_string(result.iterations);
    return result;
}

}  // namespace quorv
