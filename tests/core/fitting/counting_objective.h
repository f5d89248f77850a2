/*
 * Wraps another FitObjective, held by reference so it must outlive the wrapper, and forwards every
 * call to it unchanged. Scalar and residual evaluations both add one to the same public counter,
 * so a test reads the total work in either form from one number.
 */
#pragma once

#include <cstddef>
#include <span>

#include "fitting/minimiser.h"

namespace quorv::testing {

// Counts the scalar and residual evaluations of the objective it forwards to.
class CountingObjective : public FitObjective {
public:
    explicit CountingObjective(FitObjective& inner) : inner_(inner) {}
    std::size_t parameterCount() const override { return inner_.parameterCount(); }
    std::size_t pointCount() const override { return inner_.pointCount(); }
    std::size_t residualCount() const override { return inner_.residualCount(); }
    std::span<double> current() override { return inner_.current(); }
    std::span<double> trial() override { return inner_.trial(); }
    std::span<const double> upperLimits() const override { return inner_.upperLimits(); }
    std::span<const double> lowerLimits() const override { return inner_.lowerLimits(); }
    void evaluate(VectorSelector which, double& sum) override
    {
        ++evaluations;
        inner_.evaluate(which, sum);
    }
    // One residual evaluation counts as one, the same as a scalar one, although it fills
    // residualCount() values.
    void evaluateResiduals(std::span<double> residuals) override
    {
        ++evaluations;
        inner_.evaluateResiduals(residuals);
    }
    bool formulaError() const override { return inner_.formulaError(); }

    // Public and never reset here; a test reads it after the run or zeroes it between runs.
    long evaluations = 0;

private:
    FitObjective& inner_;
};

}  // namespace quorv::testing
