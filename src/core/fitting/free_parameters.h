#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "fitting/minimiser.h"

namespace quorv {

// The objective as the minimisers see it: only the free parameters. A parameter whose
// upper and lower limits are equal (ticked "Fix" in the table) is held exactly at that
// value in every evaluation and is not a variable of the minimiser at all, so no method
// can move it, however it treats limits, and a parameter fixed at 0 cannot block the
// others. The statistics still count every parameter of the table.
class FreeParameterObjective : public FitObjective {
public:
    // full: the objective over all parameters; it must outlive this one.
    explicit FreeParameterObjective(FitObjective& full);

    // The free parameters' positions in the full vector, in table order.
    std::span<const std::size_t> freeIndices() const { return free_; }
    // The free entries of a full vector, and a full vector from free entries (fixed rows
    // at their values).
    std::vector<double> freeOf(std::span<const double> full) const;
    void expand(std::span<const double> freeValues, std::span<double> full) const;

    std::size_t parameterCount() const override { return free_.size(); }
    std::size_t pointCount() const override { return full_.pointCount(); }
    std::size_t residualCount() const override { return full_.residualCount(); }
    std::span<double> current() override { return current_; }
    std::span<double> trial() override { return trial_; }
    std::span<const double> upperLimits() const override { return upper_; }
    std::span<const double> lowerLimits() const override { return lower_; }

    void evaluate(VectorSelector which, double& sum) override;
    void evaluateResiduals(std::span<double> residuals) override;
    bool formulaError() const override { return full_.formulaError(); }

private:
    // Takes back what an evaluation's guards changed in the free entries of the full vector.
    void gather(std::span<const double> full, std::span<double> to) const;

    FitObjective& full_;
    std::vector<std::size_t> free_;
    std::vector<double> fixedValues_;  // per full parameter; used where the row is fixed
    std::vector<double> current_, trial_, upper_, lower_;
};

}  // namespace quorv
