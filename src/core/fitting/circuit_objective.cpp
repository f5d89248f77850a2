#include "fitting/circuit_objective.h"

#include <optional>
#include <utility>

namespace quorv {

CircuitObjective::CircuitObjective(const EvaluationPlan& plan, const UserElement* user,
                                   const MeasuredSpectrum& measured, Weighting mode,
                                   std::span<const double> weights, std::vector<double> upper,
                                   std::vector<double> lower)
    : evaluator_(plan, user),
      measured_(measured),
      mode_(mode),
      weights_(weights),
      upper_(std::move(upper)),
      lower_(std::move(lower)),
      current_(plan.parameterCount),
      trial_(plan.parameterCount) {
    upper_.resize(current_.size(), 0.0);
    lower_.resize(current_.size(), 0.0);
    for (std::size_t i = 0; i < current_.size(); ++i) {
        upperBand_.push_back(upper_[i] + 0.01 * upper_[i]);
        lowerBand_.push_back(lower_[i] - 0.01 * lower_[i]);
    }
    divisors_.reserve(measured.size());
    points_.reserve(measured.size());
    for (std::size_t j = 0; j < measured.size(); ++j) {
        divisors_.push_back(pointDivisors(mode, measured.re[j], measured.negIm[j]));
        points_.push_back(FrequencyPoint::at(measured.omega[j], j));
    }
    evaluator_.reservePoints(measured.size());
}

bool CircuitObjective::outsideBand() const {
    for (std::size_t i = 0; i < current_.size(); ++i) {
        const double p = current_[i];
        if (p > upperBand_[i] || p < lowerBand_[i]) return true;
    }
    return false;
}

void CircuitObjective::evaluate(VectorSelector which, double& sum) {
    if (formulaError_) return;
    std::span<double> p = which == VectorSelector::Current ? current_ : trial_;
    long double s = 0.0L;
    for (std::size_t j = 0; j < measured_.size(); ++j) {
        const std::optional<Impedance> z = evaluator_.evaluate(p, points_[j]);
        if (!z) {
            formulaError_ = true;
            break;
        }
        const double R = measured_.re[j], X = measured_.negIm[j];
        const PointDivisors& d = divisors_[j];
        if (mode_ == Weighting::Parametric) {
            // The two fractions are added one after the other.
            if (!d.usable) continue;
            const long double a = static_cast<long double>(R) - z->re;
            const long double b = static_cast<long double>(X) - z->x;
            s += a * a / d.r2;
            s += b * b / d.x2;
        } else {
            const long double t = pointTerm(mode_, d, R, X, z->re, z->x);
            s += mode_ == Weighting::Customized ? t * weight(j) : t;
        }
    }
    sum = static_cast<double>(s);
}

void CircuitObjective::evaluateResiduals(std::span<double> terms) {
    if (formulaError_) return;
    const double penalty = mode_ == Weighting::Unweighted ? kPenaltyUnweighted : kPenaltyWeighted;
    for (std::size_t j = 0; j < measured_.size(); ++j) {
        const std::optional<Impedance> z = evaluator_.evaluate(current_, points_[j]);
        if (!z) {
            formulaError_ = true;
            return;
        }
        // The guards may have just changed the vector, so the band is tested per point.
        if (outsideBand()) {
            terms[j] = penalty;
            continue;
        }
        const long double t = pointTerm(mode_, divisors_[j], measured_.re[j], measured_.negIm[j], z->re, z->x);
        terms[j] = static_cast<double>(mode_ == Weighting::Customized ? t * weight(j) : t);
    }
}

}  // namespace quorv
