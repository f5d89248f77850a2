#pragma once

namespace quorv {

// pi in extended precision, as the frequency conversions use it (f = w / (2 pi)).
inline constexpr long double kPi = 3.14159265358979323846264338327950288L;

// Angular frequency from a frequency in Hz, computed in extended precision.
inline double angularFrequency(double hertz) { return static_cast<double>(hertz * 2.0L * kPi); }

// Frequency in Hz from an angular frequency, computed in extended precision.
inline double hertzFrequency(double omega) { return static_cast<double>(omega / (2.0L * kPi)); }

}  // namespace quorv
