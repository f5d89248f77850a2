#pragma once

#include "circuit/impedance.h"

namespace quorv {

// Impedance of one built-in element at the angular frequency w.omega. p points at
// the element's parameters in the parameter vector; scratch is the element's own.
// The plain functions leave p alone; the guarded ones, used while fitting, may
// write their guards back into p so that the minimiser sees them.
namespace plain {
Impedance capacitor(double* p, const FrequencyPoint& w, ElementScratch& scratch);
Impedance resistor(double* p, const FrequencyPoint& w, ElementScratch& scratch);
Impedance warburg(double* p, const FrequencyPoint& w, ElementScratch& scratch);
Impedance constantPhase(double* p, const FrequencyPoint& w, ElementScratch& scratch);
Impedance inductor(double* p, const FrequencyPoint& w, ElementScratch& scratch);
Impedance warburgShort(double* p, const FrequencyPoint& w, ElementScratch& scratch);
Impedance warburgOpen(double* p, const FrequencyPoint& w, ElementScratch& scratch);
Impedance gerischer(double* p, const FrequencyPoint& w, ElementScratch& scratch);
}  // namespace plain

namespace guarded {
Impedance capacitor(double* p, const FrequencyPoint& w, ElementScratch& scratch);
Impedance constantPhase(double* p, const FrequencyPoint& w, ElementScratch& scratch);
Impedance warburgShort(double* p, const FrequencyPoint& w, ElementScratch& scratch);
Impedance warburgOpen(double* p, const FrequencyPoint& w, ElementScratch& scratch);
Impedance gerischer(double* p, const FrequencyPoint& w, ElementScratch& scratch);
}  // namespace guarded

}  // namespace quorv
