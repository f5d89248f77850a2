#pragma once

#include <optional>

#include "circuit/impedance.h"
#include "workspace/impedance_data.h"

namespace quorv {

inline constexpr const char* kInvalidNumericInputMessage = "Invalid numeric input";

// How the subtracted part is supposed to be connected to the rest of the cell.
enum class Connection { Series, Parallel };

// Multiply by Constant: ReZ and -ImZ of every point times factor. A product that
// overflows raises quorv::Error and leaves the spectrum unchanged.
void multiplySpectrum(MeasuredSpectrum& spectrum, double factor);

// Normalise by |Z| max: every point divided by the largest modulus, which then
// becomes 1. A spectrum whose points all have |Z| = 0 has no scale: that raises a
// clear message and leaves the spectrum unchanged.
void normaliseByMaxModulus(MeasuredSpectrum& spectrum);

// The admittance of a part of the circuit from its impedance, for the parallel
// subtraction: an infinite impedance (an open circuit) has admittance 0; an
// impedance of 0 or one that is not a number cannot be subtracted in parallel and
// raises a message naming the frequency.
Impedance admittanceForSubtraction(Impedance z, double omega);

// Checks an impedance that is to be subtracted in series: one that is infinite or
// not a number raises a message naming the frequency.
Impedance impedanceForSeriesSubtraction(Impedance z, double omega);

// One point minus a part in series (impedances subtract) or in parallel, given the
// part's admittance (admittances subtract). A point of 0 Ohm stays 0 in parallel:
// a short circuit beside the part is still a short circuit; a remaining admittance
// of exactly 0 gives the point 0 as well.
Impedance subtractSeries(Impedance point, Impedance part);
Impedance subtractParallel(Impedance point, Impedance partAdmittance);

}  // namespace quorv
