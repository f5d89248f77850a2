#pragma once

#include <optional>
#include <span>
#include <vector>

#include "circuit/impedance.h"
#include "evaluation/evaluation_plan.h"
#include "formula/user_element.h"

namespace quorv {

// Node storage of one evaluator: Re and X of 2N - 1 nodes with their forms,
// allocated once for a plan so that an evaluation allocates nothing.
class NodeArrays {
public:
    void size(size_t nodes, size_t elements);
    void reservePoints(size_t count);
    std::vector<double> re;
    std::vector<double> x;
    std::vector<NodeForm> form;
    std::vector<ElementScratch> scratch;  // one per element
};

// The plain evaluator: the circuit's impedance from the parameter vector at one
// angular frequency, used by simulation, the fitted spectrum, parameter errors and
// the subtraction of the circuit. It works on a private copy of the parameters.
// Returns nothing on a formula error of the user-defined element; an arithmetic
// fault (a division by zero or an overflow that no guard absorbs) raises quorv::Error.
class PlainEvaluator {
public:
    explicit PlainEvaluator(const EvaluationPlan& plan, const UserElement* user = nullptr);

    std::optional<Impedance> evaluate(std::span<const double> parameters, double omega);
    std::optional<Impedance> evaluate(std::span<const double> parameters, const FrequencyPoint& w);

private:
    const EvaluationPlan& plan_;
    const UserElement* user_;
    NodeArrays nodes_;
    std::vector<double> parameters_;
};

// The guarded evaluator of the objective function: zero and overflowing values are
// replaced by the guards of each element and of the network combination, and the
// element guards write their replacements into the vector it is given, where the
// minimiser sees them.
class GuardedEvaluator {
public:
    explicit GuardedEvaluator(const EvaluationPlan& plan, const UserElement* user = nullptr);

    std::optional<Impedance> evaluate(std::span<double> parameters, double omega);
    // The same with the frequency's root computed by the caller once; numbered
    // points let elements reuse per-point values between evaluations.
    std::optional<Impedance> evaluate(std::span<double> parameters, const FrequencyPoint& w);
    // Sizes the per-point stores for points numbered 0 ... count - 1, so that the
    // evaluations themselves allocate nothing.
    void reservePoints(size_t count);

private:
    const EvaluationPlan& plan_;
    const UserElement* user_;
    NodeArrays nodes_;
};

}  // namespace quorv
