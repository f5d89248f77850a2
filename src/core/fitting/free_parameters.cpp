/*
 * Wraps a fit objective so minimisers see only the parameters whose upper and lower limits differ.
 * Each evaluation expands the free vector into the full objective's matching vector, with fixed
 * entries at their limit. It evaluates there, then copies the free entries back, so any change the
 * full evaluation made to them reaches the minimiser.
 */
#include "fitting/free_parameters.h"

namespace quorv {

FreeParameterObjective::FreeParameterObjective(FitObjective& full) : full_(full)
{
    const std::span<const double> upper = full.upperLimits(), lower = full.lowerLimits();
    // A fixed row has equal limits, so its upper limit is its held value; the free rows' entries
    // here are overwritten by expand.
    fixedValues_.assign(upper.begin(), upper.end());
    for (std::size_t i = 0; i < full.parameterCount(); ++i) {
        // Limits 2 and 2 keep index i out of free_.
        if (upper[i] == lower[i]) continue;
        free_.push_back(i);
        upper_.push_back(upper[i]);
        lower_.push_back(lower[i]);
    }
    current_.resize(free_.size());
    trial_.resize(free_.size());
}

std::vector<double> FreeParameterObjective::freeOf(std::span<const double> full) const
{
    std::vector<double> values;
    values.reserve(free_.size());
    for (std::size_t i : free_) values.push_back(full[i]);
    return values;
}

void FreeParameterObjective::expand(std::span<const double> freeValues, std::span<double> full) const
{
    for (std::size_t i = 0; i < full.size(); ++i) full[i] = fixedValues_[i];
    for (std::size_t k = 0; k < free_.size(); ++k) full[free_[k]] = freeValues[k];
}

void FreeParameterObjective::gather(std::span<const double> full, std::span<double> to) const
{
    for (std::size_t k = 0; k < free_.size(); ++k) to[k] = full[free_[k]];
}

void FreeParameterObjective::evaluate(VectorSelector which, double& sum)
{
    std::span<double> mine = which == VectorSelector::Current ? current() : trial();
    std::span<double> full = which == VectorSelector::Current ? full_.current() : full_.trial();
    expand(mine, full);
    full_.evaluate(which, sum);
    gather(full, mine);
}

void FreeParameterObjective::evaluateResiduals(std::span<double> residuals)
{
    expand(current_, full_.current());
    full_.evaluateResiduals(residuals);
    gather(full_.current(), current_);
}

}  // namespace quorv
