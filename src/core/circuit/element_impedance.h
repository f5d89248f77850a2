#pragma once

#include "circuit/impedance.h"

namespace quorv {

// Impedance of one built-in element at angular frequency omega. p points at the
// element's parameters in the parameter vector. The plain functions leave p alone;
// the guarded ones, used while fitting, may write their guards back into p so that
// the minimiser sees them.
namespace plain {
Impedance capacitor(double* p, double omega);
Impedance resistor(double* p, double omega);
Impedance warburg(double* p, double omega);
Impedance constantPhase(double* p, double omega);
Impedance inductor(double* p, double omega);
Impedance warburgShort(double* p, double omega);
Impedance warburgOpen(double* p, double omega);
Impedance gerischer(double* p, double omega);
}  // namespace plain

namespace guarded {
Impedance capacitor(double* p, double omega);
Impedance constantPhase(double* p, double omega);
Impedance warburgShort(double* p, double omega);
Impedance warburgOpen(double* p, double omega);
Impedance gerischer(double* p, double omega);
}  // namespace guarded

}  // namespace quorv
