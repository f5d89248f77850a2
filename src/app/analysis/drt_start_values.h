#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analyses/drt.h"

namespace quorv::app {

// Start values for a circuit that is a series of an ohmic resistor and blocks of a
// resistor parallel to a capacitor or a CPE, from the peaks of a DRT: the blocks in
// circuit order take the peaks from short to long tau (of the most resistive peaks
// when there are more than blocks), R = the peak's resistance, C = tau / R,
// for a CPE P = tau^n / R with its n as given. The series resistor takes R_inf.
struct DrtStartValues {
    std::vector<std::pair<std::string, double>> values;  // parameter name ("R2", "C1") and value
    std::string failure;                                 // why the circuit does not match, or ""
};

// expression: the circuit's fully parenthesised expression ("(R1*(C1^R2))");
// exponent: the current n of a CPE by its name ("n1"), 1 where not known.
DrtStartValues drtStartValues(const std::string& expression, const DrtResult& drt,
                              const std::function<std::optional<double>(const std::string&)>& exponent);

}  // namespace quorv::app
