#pragma once

#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace quorv {

// An impedance as (Z', -Z''): x is the negated imaginary part, positive for a
// capacitor. The same pair holds an admittance as (Re Y, Im Y), so that
// (re, x) / (re^2 + x^2) turns one into the other in both directions.
struct Impedance {
    double re = 0.0;
    double x = 0.0;
};

// One angular frequency with its square root, computed once per frequency rather
// than once per element and evaluation. A caller that evaluates the same points
// again and again (the objective of a fit) numbers them, which lets elements keep
// per-point values that depend only on the frequency and their own parameters.
struct FrequencyPoint {
    static constexpr size_t kUnnumbered = static_cast<size_t>(-1);

    double omega = 0.0;
    double sqrtOmega = 0.0;
    size_t index = kUnnumbered;

    static FrequencyPoint at(double omega, size_t index = kUnnumbered) { return {omega, std::sqrt(omega), index}; }
};

// What one element of a circuit keeps between evaluations. The constant phase
// element keeps cos and sin of n pi / 2 for the exponent it last saw (the same for
// every point of one parameter vector), and omega^n per numbered point for the
// exponent it was computed with (the same through most evaluations of a fit, where
// the other parameters move).
struct ElementScratch {
    double key = std::numeric_limits<double>::quiet_NaN();
    double cosine = 0.0;
    double sine = 0.0;
    std::vector<double> powers;
    std::vector<double> powerKeys;
};

}  // namespace quorv
