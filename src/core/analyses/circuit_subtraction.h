#pragma once

#include <span>
#include <string>

#include "analyses/impedance_arithmetic.h"
#include "evaluation/evaluation_plan.h"
#include "formula/user_element.h"
#include "support/poll.h"
#include "workspace/impedance_data.h"
#include "workspace/workspace.h"

namespace quorv {

inline constexpr const char* kParametersErrorMessage = "Parameters error";
inline constexpr const char* kSubtractCaption = "Subtract";

// The text of the confirmation box of "Subtract EEC (series)" / "(parallel)".
std::string subtractCircuitConfirmation(Connection connection);

enum class CircuitSubtractionOutcome { Done, FormulaError, Stopped };

// Subtracts the circuit of the plan, evaluated by the plain evaluator with the
// given parameter vector, from every point in series or in parallel. A point where
// the circuit cannot be subtracted raises a message naming the frequency. Unless
// the outcome is Done the spectrum is left unchanged: a formula error of the
// user-defined element, a stop or a failure never leaves it half subtracted.
CircuitSubtractionOutcome subtractCircuit(MeasuredSpectrum& spectrum, const EvaluationPlan& plan,
                                          const UserElement* user, std::span<const double> parameters,
                                          Connection connection, const PollCallback& poll = {});

// Subtract EEC on the workspace: the parameter vector is the "Result/In.Val."
// column of the parameter table ("Parameters error" when a cell is not a number),
// the user-defined element comes from the settings. A formula error sets the
// workspace's flag and raises the formula error message.
void subtractCircuit(Workspace& ws, Connection connection, const PollCallback& poll = {});

}  // namespace quorv
