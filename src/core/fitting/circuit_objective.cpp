/*
 * Computes the fit's objective. The constructor works out the per-point divisors, deviation scales
 * and frequency points once, so evaluate and evaluateResiduals only read them. evaluate sums the
 * point terms for the current or trial vector. evaluateResiduals fills 2N scaled deviations for
 * the current vector. The first failed circuit evaluation sets formulaError_; after that, both
 * calls return without touching their outputs until clearFormulaError.
 */
#include "fitting/circuit_objective.h"

#include <optional>
#include <utility>

namespace quorv {

CircuitObjective::CircuitObjective(const EvaluationPlan& plan, const UserElement* user,
                                   const MeasuredSpectrum& measured, Weighting mode, std::span<const double> weights,
                                   std::vector<double> upper, std::vector<double> lower)
    : evaluator_(plan, user),
      measured_(measured),
      mode_(mode),
      weights_(weights),
      upper_(std::move(upper)),
      lower_(std::move(lower)),
      current_(plan.parameterCount),
      trial_(plan.parameterCount)
{
    // Limits are padded with 0 or cut to the parameter count, so indexing them by parameter is
    // always in range.
    upper_.resize(current_.size(), 0.0);
    lower_.resize(current_.size(), 0.0);
    divisors_.reserve(measured.size());
    scales_.reserve(measured.size());
    points_.reserve(measured.size());
    for (std::size_t j = 0; j < measured.size(); ++j) {
        divisors_.push_back(pointDivisors(mode, measured.re[j], measured.negIm[j]));
        // The weight is folded into the scales here, so evaluateResiduals needs no weighting step
        // of its own.
        scales_.push_back(deviationScales(mode, divisors_.back(), weight(j)));
        points_.push_back(FrequencyPoint::at(measured.omega[j], j));
    }
    evaluator_.reservePoints(measured.size());
}

void CircuitObjective::evaluate(VectorSelector which, double& sum)
{
    // Once the flag is set, sum keeps whatever value the caller passed in.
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
            // Customized mode multiplies the term by the point's weight; a point beyond the
            // weights list counts with 1.
            s += mode_ == Weighting::Customized ? t * weight(j) : t;
        }
    }
    // After a mid-loop formula error, sum receives the partial total up to the failing point.
    sum = static_cast<double>(s);
}

void CircuitObjective::evaluateResiduals(std::span<double> residuals)
{
    if (formulaError_) return;
    for (std::size_t j = 0; j < measured_.size(); ++j) {
        const std::optional<Impedance> z = evaluator_.evaluate(current_, points_[j]);
        if (!z) {
            formulaError_ = true;
            return;
        }
        const long double a = static_cast<long double>(measured_.re[j]) - z->re;
        const long double b = static_cast<long double>(measured_.negIm[j]) - z->x;
        // Point j's real deviation goes to slot 2j and its imaginary one to 2j+1, so the span
        // needs residualCount() entries. After an error return, the later slots are left
        // untouched.
        residuals[2 * j] = static_cast<double>(a * scales_[j].re);
        residuals[2 * j + 1] = static_cast<double>(b * scales_[j].im);
    }
}

}  // namespace quorv
