#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "fitting/minimiser.h"

namespace quorv::testing {

// A FitObjective over a plain scalar function with chosen limits, for the scalar-form
// minimisers. It can record every vector it evaluates (current and trial) and raise the
// formula error flag at a given evaluation.
class ScalarObjective : public FitObjective {
public:
    using Function = std::function<double(std::span<const double> x)>;

    ScalarObjective(Function f, std::vector<double> lower, std::vector<double> upper, std::size_t points = 10)
        : f_(std::move(f)),
          lower_(std::move(lower)),
          upper_(std::move(upper)),
          current_(lower_.size()),
          trial_(lower_.size()),
          points_(points)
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
        if (formulaError_) {
            ++callsAfterError;
            return;
        }
        if (evaluations++ == failAt) {
            formulaError_ = true;
            return;
        }
        const std::vector<double>& x = which == VectorSelector::Current ? current_ : trial_;
        if (record) evaluated.push_back(x);
        sum = f_(x);
    }
    void evaluateResiduals(std::span<double>) override {}
    bool formulaError() const override { return formulaError_; }

    double valueAt(std::span<const double> x) const { return f_(x); }
    bool insideLimits(std::span<const double> x) const
    {
        for (std::size_t i = 0; i < x.size(); ++i)
            if (!(x[i] >= lower_[i] && x[i] <= upper_[i])) return false;
        return true;
    }

    bool record = false;
    std::vector<std::vector<double>> evaluated;
    long evaluations = 0;
    long failAt = -1;          // the evaluation (counted from 0) that raises the formula error flag
    long callsAfterError = 0;  // calls that found the flag set and returned at once

private:
    Function f_;
    std::vector<double> lower_, upper_, current_, trial_;
    std::size_t points_;
    bool formulaError_ = false;
};

// Test functions with known minima.
inline double rosenbrock(std::span<const double> x)
{
    const double a = x[1] - x[0] * x[0];
    const double b = 1.0 - x[0];
    return 100.0 * a * a + b * b;  // minimum 0 at (1, 1)
}

// A quadratic bowl with its minimum 0 at (2, 0.5, 3) and axes of different curvature.
inline double bowl(std::span<const double> x)
{
    const double a = x[0] - 2.0, b = x[1] - 0.5, c = x[2] - 3.0;
    return a * a + 10.0 * b * b + 0.1 * c * c + 0.5 * a * b;
}

// A control that records progress and messages and answers stop from the poll'th poll on.
struct RecordingControl {
    int polls = 0;
    int stopAtPoll = -1;  // -1: never
    std::vector<int> progress;
    std::vector<std::string> messages;

    FitControl make()
    {
        return FitControl([this] { return ++polls, stopAtPoll >= 0 && polls >= stopAtPoll; },
                          [this](int p) { progress.push_back(p); },
                          [this](const std::string& m) { messages.push_back(m); });
    }

    // The progress positions without immediate repetitions.
    std::vector<int> distinctProgress() const
    {
        std::vector<int> out;
        for (int p : progress)
            if (out.empty() || out.back() != p) out.push_back(p);
        return out;
    }
};

}  // namespace quorv::testing
