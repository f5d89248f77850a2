#pragma once

#include <utility>
#include <vector>

namespace quorv {

// Fixed limits of the main plot's axes, for curves too flat to scale themselves.
struct AxisLimits {
    double leftMin;
    double leftMax;
    double bottomMin;
    double bottomMax;
};

// The fixed range drawn for values from smallest to largest: 10 % beyond each end,
// outwards also for negative values, and 0.5 beyond an end that is exactly 0 (so a
// single value 0 still gets a unit range).
std::pair<double, double> paddedRange(double smallest, double largest);

// paddedRange over the smallest and the largest of the values (not empty).
std::pair<double, double> paddedRange(const std::vector<double>& values);

// True when a curve with points has all its Z' or all its -Z'' values equal: it
// cannot scale its axes automatically.
bool needsFixedAxes(const std::vector<double>& re, const std::vector<double>& negIm);

}  // namespace quorv
