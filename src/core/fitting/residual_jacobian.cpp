#include "fitting/residual_jacobian.h"

#include <algorithm>

namespace quorv {

ResidualJacobian::ResidualJacobian(FitObjective& objective, FitControl& control, int& iterations)
    : objective_(objective),
      control_(control),
      iterations_(iterations),
      point_(objective.parameterCount()),
      terms_(objective.pointCount()),
      fMinus1_(objective.pointCount()),
      fMinus2_(objective.pointCount()),
      fPlus1_(objective.pointCount()),
      fPlus2_(objective.pointCount()) {}

bool ResidualJacobian::evaluateAt(std::span<const double> point, std::span<double> f) {
    std::span<double> current = objective_.current();
    std::copy(point.begin(), point.end(), current.begin());
    objective_.evaluateResiduals(terms_);
    if (objective_.formulaError()) return false;
    std::copy(terms_.begin(), terms_.end(), f.begin());
    return true;
}

bool ResidualJacobian::residuals(std::span<const double> x, std::span<double> fvec) {
    return evaluateAt(x, fvec);
}

bool ResidualJacobian::jacobian(std::span<const double> x, ColumnMatrix& fjac) {
    std::copy(x.begin(), x.end(), point_.begin());
    for (std::size_t i = 0; i < point_.size(); ++i) {
        const double remembered = point_[i];
        const double h = differenceStep(remembered);
        // Each abscissa follows from the previous one: -h, -h, +3h, +h.
        point_[i] += -h;
        if (!evaluateAt(point_, fMinus1_)) return false;
        point_[i] += -h;
        evaluateAt(point_, fMinus2_);
        point_[i] += 3.0 * h;
        evaluateAt(point_, fPlus1_);
        point_[i] += h;
        evaluateAt(point_, fPlus2_);
        if (objective_.formulaError()) return false;
        std::span<double> column = fjac.column(i);
        for (std::size_t j = 0; j < column.size(); ++j)
            column[j] = (fMinus2_[j] - 8.0 * fMinus1_[j] + 8.0 * fPlus1_[j] - fPlus2_[j]) / (12.0 * h);
        point_[i] = remembered;
    }
    return true;
}

bool ResidualJacobian::stopRequested() {
    return control_.stopRequested() || objective_.formulaError();
}

void ResidualJacobian::beginIteration() {
    ++iterations_;
    control_.letEventsRun();
}

}  // namespace quorv
