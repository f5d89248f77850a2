#pragma once

namespace quorv {

// An impedance as (Z', -Z''): x is the negated imaginary part, positive for a
// capacitor. The same pair holds an admittance as (Re Y, Im Y), so that
// (re, x) / (re^2 + x^2) turns one into the other in both directions.
struct Impedance {
    double re = 0.0;
    double x = 0.0;
};

}  // namespace quorv
