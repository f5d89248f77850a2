/*
 * Evaluates a translated formula by letting FormulaRewriter drive an ImmediateSink that computes
 * each function call, binary operation and sum the moment the rewriting reaches it. The sink and
 * its OperandReader both use the engine's result slots, so an operand naming an earlier result
 * reads what the sink stored there. The final operand is read by the sink and returned only when
 * the rewriting ends without a fault.
 */
#include "formula/formula_engine.h"

#include <string>

#include "formula/formula_functions.h"
#include "formula/formula_rewriter.h"

namespace quorv {
namespace {

// Computes each step as the rewriting hands it over.
class ImmediateSink {
public:
    ImmediateSink(OperandReader& reader, long double* results) : reader_(reader), results_(results) {}

    FormulaFault function(char letter, const Operand& argument, uint32_t slot)
    {
        long double x = 0.0L;
        FormulaFault fault = reader_.exact(argument, x);
        // Slots are numbered from 1, so slot n lives at index n - 1.
        if (fault == FormulaFault::None) fault = applyFunction(letter, x, results_[slot - 1]);
        return fault;
    }

    FormulaFault binary(char op, const Operand& left, const Operand& right, uint32_t slot)
    {
        long double a = 0.0L, b = 0.0L;
        FormulaFault fault = reader_.rounded(left, a);
        if (fault == FormulaFault::None) fault = reader_.rounded(right, b);
        if (fault == FormulaFault::None) fault = applyOperator(op, a, b, results_[slot - 1]);
        return fault;
    }

    FormulaFault sum(std::span<const Operand> terms, uint32_t slot)
    {
        // Every operand is read before any adding, and the first read fault returns without
        // summing.
        std::vector<long double> values(terms.size());
        for (size_t i = 0; i < terms.size(); ++i) {
            if (FormulaFault fault = reader_.rounded(terms[i], values[i]); fault != FormulaFault::None) return fault;
        }
        return addTerms(values, results_[slot - 1]);
    }

    // The final operand is read exactly, not rounded, and kept until evaluateFormula asks for it.
    FormulaFault result(const Operand& value) { return reader_.exact(value, value_); }

    long double value() const { return value_; }

private:
    OperandReader& reader_;
    long double* results_;
    long double value_ = 0.0L;
};

}  // namespace

FormulaResult FormulaEngine::evaluateFormula(std::string_view translated)
{
    // Reader and sink share results_, which persists in the engine between calls.
    OperandReader reader(parameters_, w_, results_.data());
    ImmediateSink sink(reader, results_.data());
    FormulaRewriter<ImmediateSink> rewriter(sink);
    FormulaResult result;
    result.fault = rewriter.run(std::string(translated));
    // On a fault the returned value keeps its default.
    if (result.ok()) result.value = sink.value();
    return result;
}

}  // namespace quorv
