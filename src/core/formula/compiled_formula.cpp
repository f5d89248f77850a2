/*
 * Compiles a translated formula once and replays it. The constructor runs the shared
 * FormulaRewriter with a RecordingSink that appends each function call, binary operation and sum
 * as a Step, pools sum terms in terms_, and keeps the final operand and any rejection fault.
 * evaluate then runs the steps in recorded order, each writing the result slot with its own index,
 * through an OperandReader over the parameters, w and those results. The first fault stops the
 * replay; a rejection is reported only after every recorded step has run, and only then is the
 * final operand read.
 */
#include "formula/compiled_formula.h"

#include <memory>
#include <string>

#include "formula/formula_functions.h"
#include "formula/formula_rewriter.h"

namespace quorv {

// Records each step of the rewriting instead of computing it.
class RecordingSink {
public:
    explicit RecordingSink(CompiledFormula& formula) : f_(formula) {}

    // The slot is ignored: steps are recorded in the order the slots are filled, so the step's
    // index in steps_ stands for its slot.
    FormulaFault function(char letter, const Operand& argument, uint32_t /*slot*/)
    {
        f_.steps_.push_back({CompiledFormula::Step::Kind::Function, letter, argument, {}});
        return FormulaFault::None;
    }

    FormulaFault binary(char op, const Operand& left, const Operand& right, uint32_t /*slot*/)
    {
        f_.steps_.push_back({CompiledFormula::Step::Kind::Operator, op, left, right});
        return FormulaFault::None;
    }

    // Sum terms are copied into the shared terms_ pool; the step keeps only its start and count
    // there.
    FormulaFault sum(std::span<const Operand> terms, uint32_t /*slot*/)
    {
        CompiledFormula::Step step{CompiledFormula::Step::Kind::Sum, '+', {}, {}};
        step.firstTerm = static_cast<uint32_t>(f_.terms_.size());
        step.termCount = static_cast<uint32_t>(terms.size());
        f_.terms_.insert(f_.terms_.end(), terms.begin(), terms.end());
        f_.steps_.push_back(step);
        return FormulaFault::None;
    }

    FormulaFault result(const Operand& value)
    {
        f_.value_ = value;
        return FormulaFault::None;
    }

private:
    CompiledFormula& f_;
};

CompiledFormula::CompiledFormula(std::string_view translated)
{
    RecordingSink sink(*this);
    FormulaRewriter<RecordingSink> rewriter(sink);
    // A rejection is stored, not returned, so the steps recorded before it still run at each
    // evaluation.
    rejection_ = rewriter.run(std::string(translated));
}

FormulaFault CompiledFormula::run(const Step& step, OperandReader& reader, long double* results) const
{
    // The slot is the step's position in steps_, matching slot - 1 in the immediate engine.
    long double& r = results[&step - steps_.data()];
    switch (step.kind) {
    case Step::Kind::Function: {
        long double x = 0.0L;
        // A function argument is read exactly, while operator and sum operands are read rounded,
        // as the immediate engine does.
        FormulaFault fault = reader.exact(step.a, x);
        return fault != FormulaFault::None ? fault : applyFunction(step.code, x, r);
    }
    case Step::Kind::Operator: {
        long double a = 0.0L, b = 0.0L;
        FormulaFault fault = reader.rounded(step.a, a);
        if (fault == FormulaFault::None) fault = reader.rounded(step.b, b);
        return fault != FormulaFault::None ? fault : applyOperator(step.code, a, b, r);
    }
    case Step::Kind::Sum: {
        // Sums of up to 16 terms stay on the stack; longer ones allocate for this evaluation only.
        constexpr size_t kInline = 16;
        long double inlineValues[kInline];
        std::unique_ptr<long double[]> heapValues;
        long double* values = inlineValues;
        if (step.termCount > kInline) {
            heapValues = std::make_unique<long double[]>(step.termCount);
            values = heapValues.get();
        }
        for (uint32_t i = 0; i < step.termCount; ++i) {
            FormulaFault fault = reader.rounded(terms_[step.firstTerm + i], values[i]);
            if (fault != FormulaFault::None) return fault;
        }
        return addTerms(std::span<const long double>(values, step.termCount), r);
    }
    }
    return FormulaFault::Syntax;
}

FormulaResult CompiledFormula::evaluate(std::span<const double> parameters, double w) const
{
    // Up to 64 steps keep their results on the stack; more take one heap array per call, so
    // nothing is shared between evaluations.
    constexpr size_t kInline = 64;
    long double inlineResults[kInline];
    std::unique_ptr<long double[]> heapResults;
    long double* results = inlineResults;
    if (steps_.size() > kInline) {
        heapResults = std::make_unique<long double[]>(steps_.size());
        results = heapResults.get();
    }
    OperandReader reader(parameters, w, results);
    FormulaResult result;
    for (const Step& step : steps_) {
        result.fault = run(step, reader, results);
        if (!result.ok()) return result;
    }
    // Faults raised by the steps take precedence over the recorded rejection.
    result.fault = rejection_;
    if (result.ok()) result.fault = reader.exact(value_, result.value);
    return result;
}

}  // namespace quorv
