#include "fitting/residual_jacobian.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "support/error.h"

namespace quorv {
namespace {

const double kRootEpsilon = std::sqrt(2.220446049250313e-16);

}  // namespace

ResidualJacobian::ResidualJacobian(FitObjective& objective, FitControl& control, int& iterations)
    : objective_(objective),
      control_(control),
      iterations_(iterations),
      point_(objective.parameterCount()),
      shifted_(objective.residualCount())
{}

bool ResidualJacobian::evaluateAt(std::span<const double> point, std::span<double> f)
{
    std::span<double> current = objective_.current();
    std::copy(point.begin(), point.end(), current.begin());
    objective_.evaluateResiduals(f);
    return !objective_.formulaError();
}

bool ResidualJacobian::residuals(std::span<const double> x, std::span<double> fvec)
{
    // Through a copy, so that a formula error leaves fvec as it was.
    try {
        if (!evaluateAt(x, shifted_)) return false;
    } catch (const Error&) {
        // A trial point where the circuit has no finite impedance (a capacitance so small
        // that its impedance overflows) is a step that failed, not the end of the fit.
        std::fill(shifted_.begin(), shifted_.end(), std::numeric_limits<double>::infinity());
    }
    std::copy(shifted_.begin(), shifted_.end(), fvec.begin());
    return true;
}

double ResidualJacobian::differenceStep(std::size_t i, double xi) const
{
    const double upper = objective_.upperLimits()[i], lower = objective_.lowerLimits()[i];
    double scale = std::fabs(xi);
    if (scale == 0.0) scale = std::max(std::fabs(upper), std::fabs(lower));
    if (scale == 0.0 || !std::isfinite(scale)) scale = 1.0;
    const double h = kRootEpsilon * scale;
    // Inside the box where it can be: backward when the forward point would leave it.
    return xi + h > upper && xi - h >= lower ? -h : h;
}

bool ResidualJacobian::jacobian(std::span<const double> x, std::span<const double> fvec, ColumnMatrix& fjac)
{
    std::copy(x.begin(), x.end(), point_.begin());
    for (std::size_t i = 0; i < point_.size(); ++i) {
        const double remembered = point_[i];
        const double step = differenceStep(i, remembered);
        point_[i] = remembered + step;
        bool evaluated = false;
        try {
            evaluated = evaluateAt(point_, shifted_);
        } catch (const Error&) {
            // The other side of x, where the circuit may still be defined.
            point_[i] = remembered - step;
            evaluated = evaluateAt(point_, shifted_);
        }
        if (!evaluated) return false;
        const double h = point_[i] - remembered;  // the step as represented
        std::span<double> column = fjac.column(i);
        for (std::size_t j = 0; j < column.size(); ++j) column[j] = (shifted_[j] - fvec[j]) / h;
        point_[i] = remembered;
    }
    return true;
}

bool ResidualJacobian::stopRequested() { return control_.stopRequested() || objective_.formulaError(); }

void ResidualJacobian::beginIteration()
{
    ++iterations_;
    control_.letEventsRun();
}

}  // namespace quorv
