#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "circuit/element_catalogue.h"

namespace quorv {

enum class NodeForm : uint16_t { Impedance = 1, Admittance = 2 };

// One combination step: nodes left and right joined in series (1) or parallel (2);
// step k writes node N + k.
struct PlanStep {
    uint32_t left;
    uint32_t right;
    NodeForm op;  // series adds impedances, parallel adds admittances
};

// Where an element finds its impedance functions and its parameters.
struct ElementSlot {
    ElementKind kind;
    uint32_t firstParameter;
    ImpedanceFunction plain = nullptr;  // nullptr: the user's formulas give the impedance
    ImpedanceFunction guarded = nullptr;
};

// The compiled circuit: elements by element index (catalogue order), the N - 1
// combination steps, and the parameter layout. The circuit's impedance is node 2N - 2.
struct EvaluationPlan {
    ElementCounts counts{};
    size_t uCount = 1;
    size_t parameterCount = 0;
    std::vector<ElementSlot> elements;
    std::vector<PlanStep> steps;

    size_t elementCount() const { return elements.size(); }
    size_t nodeCount() const { return elements.empty() ? 0 : 2 * elements.size() - 1; }
};

// Rewrites the circuit expression with decimal element indices: kinds in catalogue
// order, within a kind by ordinal, counting up from 0. "(R1*(P1^(R2*W1)))" becomes
// "(0*(3^(1*2)))".
std::string renumberExpression(const std::string& expression, const ElementCounts& counts);

// Compiles a renumbered expression of N elements into the combination steps: each
// step takes the first operator between two plain numbers. Raises quorv::Error for
// an expression that is not a full tree of N elements.
std::vector<PlanStep> compileSteps(const std::string& working, size_t elementCount);

// The whole plan for a circuit expression: counts recounted from the expression,
// element slots with their parameter offsets, and the steps.
EvaluationPlan compilePlan(const std::string& expression, size_t uCount);

}  // namespace quorv
