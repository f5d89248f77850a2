#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "formula/formula_operand.h"
#include "formula/formula_result.h"

namespace quorv {

// The formula engine of the user-defined element, evaluating by rewriting the
// text: each function call, group and operation is computed as the rewriting
// meets it. This is the reference semantics; CompiledFormula replays the same
// steps faster. One engine per user of it: it holds w, the parameters and the
// result slots, and nothing is shared between engines.
class FormulaEngine {
public:
    void setFrequency(double w) { w_ = w; }
    // P1 ... Pk; the values are copied.
    void setParameters(std::span<const double> values) { parameters_.assign(values.begin(), values.end()); }

    // Evaluates a translated formula (see translateFormula) with the current w and
    // parameters. A formula error is returned as the result's fault; an invalid
    // operation raises quorv::Error.
    FormulaResult evaluateFormula(std::string_view translated);

private:
    double w_ = 0.0;
    std::vector<double> parameters_;
    std::array<long double, kMaxFormulaResults> results_{};
};

}  // namespace quorv
