#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "formula/formula_operand.h"
#include "formula/formula_result.h"

namespace quorv {

// A translated formula rewritten once: the function calls, operations and sums
// in the order the rewriting evaluation meets them, each filling the next result
// slot, and the operand that is left. The path of the rewriting depends on the
// text alone, so replaying the steps gives exactly the values, formula errors and
// raised faults of FormulaEngine::evaluateFormula, without touching the text. A
// text the rewriting rejects before any value is needed keeps the steps in front
// of the rejection, which still run first (they may raise or fail on their own).
class CompiledFormula {
public:
    explicit CompiledFormula(std::string_view translated = "0");

    // The value for the parameters P1 ... Pk and angular frequency w. Const and
    // free of shared state: any number of evaluations may run at once.
    FormulaResult evaluate(std::span<const double> parameters, double w) const;

    // Number of result slots an evaluation fills.
    size_t stepCount() const { return steps_.size(); }

private:
    friend class RecordingSink;

    struct Step {
        enum class Kind : unsigned char { Function, Operator, Sum } kind;
        char code;  // function letter or operator
        Operand a;  // argument or left operand
        Operand b;  // right operand
        uint32_t firstTerm = 0;
        uint32_t termCount = 0;
    };

    FormulaFault run(const Step& step, OperandReader& reader, long double* results) const;

    std::vector<Step> steps_;
    std::vector<Operand> terms_;
    Operand value_;
    FormulaFault rejection_ = FormulaFault::None;
};

}  // namespace quorv
