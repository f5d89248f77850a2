#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <vector>

#include "fitting/minimiser.h"

namespace quorv::testing {

// A FitObjective over a plain function of the parameters: terms(x) gives N residuals;
// the scalar form sums them (tests of the residual form use it as a residual function). It records every vector the
// residual form evaluates, and can raise the formula error flag after a given number of evaluations.
class FunctionObjective : public FitObjective {
public:
    using Terms = std::function<void(std::span<const double> x, std::span<double> out)>;

    FunctionObjective(std::size_t parameters, std::size_t points, Terms terms)
        : current_(parameters),
          trial_(parameters),
          upper_(parameters, 1e300),
          lower_(parameters, -1e300),
          points_(points),
          terms_(std::move(terms))
    {}

    std::size_t parameterCount() const override { return current_.size(); }
    std::size_t pointCount() const override { return points_; }
    std::size_t residualCount() const override { return points_; }
    std::span<double> current() override { return current_; }
    std::span<double> trial() override { return trial_; }
    std::span<const double> upperLimits() const override { return upper_; }
    std::span<const double> lowerLimits() const override { return lower_; }

    void evaluate(VectorSelector which, double& sum) override
    {
        if (countAndCheck()) return;
        std::vector<double> out(points_);
        terms_(which == VectorSelector::Current ? current_ : trial_, out);
        sum = 0.0;
        for (double t : out) sum += t;
    }
    void evaluateResiduals(std::span<double> out) override
    {
        if (countAndCheck()) return;
        evaluated.push_back(current_);
        terms_(current_, out);
    }
    bool formulaError() const override { return formulaError_; }

    void setLimits(std::vector<double> lower, std::vector<double> upper)
    {
        lower_ = std::move(lower);
        upper_ = std::move(upper);
    }

    std::vector<std::vector<double>> evaluated;  // the vectors the residual form saw
    int evaluations = 0;
    int failAfter = -1;  // raise the formula error flag at this evaluation (counted from 0)

private:
    bool countAndCheck()
    {
        if (formulaError_) return true;
        if (evaluations++ == failAfter) formulaError_ = true;
        return formulaError_;
    }

    std::vector<double> current_, trial_, upper_, lower_;
    std::size_t points_;
    Terms terms_;
    bool formulaError_ = false;
};

}  // namespace quorv::testing
