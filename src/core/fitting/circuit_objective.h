#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "evaluation/evaluation_plan.h"
#include "evaluation/evaluator.h"
#include "fitting/minimiser.h"
#include "fitting/weighting.h"
#include "formula/user_element.h"
#include "workspace/impedance_data.h"

namespace quorv {

// The objective of the fit: the circuit evaluated with the guarded evaluator at every
// measured frequency against the measured spectrum.
//   Scalar form:   S = sum over points of t_j (mode 4: t_j times the point weight w_j).
//   Residual form: for every point j the two signed weighted deviations
//                  (R_j - r_j) s_re,j and (X_j - x_j) s_im,j (see deviationScales),
//                  whose squares sum to S: a least-squares method on them minimises S.
// Points that the mode cannot weight (a zero divisor) contribute 0; see pointUsable.
// Nothing is allocated per evaluation. The plan, the user element, the spectrum and the
// weights must outlive the objective.
class CircuitObjective : public FitObjective {
public:
    // weights: the customized point weights; a point without one counts with weight 1.
    CircuitObjective(const EvaluationPlan& plan, const UserElement* user, const MeasuredSpectrum& measured,
                     Weighting mode, std::span<const double> weights, std::vector<double> upper,
                     std::vector<double> lower);

    std::size_t parameterCount() const override { return current_.size(); }
    std::size_t pointCount() const override { return measured_.size(); }
    std::size_t residualCount() const override { return 2 * measured_.size(); }
    std::span<double> current() override { return current_; }
    std::span<double> trial() override { return trial_; }
    std::span<const double> upperLimits() const override { return upper_; }
    std::span<const double> lowerLimits() const override { return lower_; }

    void evaluate(VectorSelector which, double& sum) override;
    void evaluateResiduals(std::span<double> residuals) override;
    bool formulaError() const override { return formulaError_; }
    void clearFormulaError() { formulaError_ = false; }

private:
    double weight(std::size_t j) const { return j < weights_.size() ? weights_[j] : 1.0; }

    GuardedEvaluator evaluator_;
    const MeasuredSpectrum& measured_;
    Weighting mode_;
    std::span<const double> weights_;
    std::vector<double> upper_, lower_;
    std::vector<double> current_, trial_;
    std::vector<PointDivisors> divisors_;  // per measured point, formed once
    std::vector<DeviationScales> scales_;  // per measured point, formed once
    std::vector<FrequencyPoint> points_;   // per measured point: omega, its root and its number
    bool formulaError_ = false;
};

}  // namespace quorv
