#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analyses/impedance_arithmetic.h"
#include "circuit/element_catalogue.h"
#include "circuit/impedance.h"
#include "workspace/impedance_data.h"

namespace quorv {

// One row of the "Subtract element" dialog's element list, in its order: the
// catalogue kind, the name the list shows, the placeholder texts of its edit boxes
// (which are also the parameter names, in reading order), and its impedance and
// admittance at omega for the values read. Every kind but the user element is offered.
struct SubtractableElementSpec {
    ElementKind kind;
    const char* name;  // the catalogue's board caption: "R", "C", "L", "W", "CPE", "Ws", "Wo", "G"
    std::array<const char*, 2> placeholders;  // the second is nullptr for one-value elements
    size_t valueCount;
    Impedance (*impedance)(const double* values, double omega);
    // The admittance by its own closed form; nullptr when it is taken from the impedance.
    Impedance (*admittance)(const double* values, double omega);
};

const std::array<SubtractableElementSpec, 8>& subtractableElements();
std::optional<ElementKind> subtractableElementFromName(std::string_view name);
// The row of a kind; raises "Invalid numeric input" for the user element.
const SubtractableElementSpec& subtractableElementSpec(ElementKind kind);

// The values typed into the element's edit boxes, in reading order; raises
// "Invalid numeric input" when one is not a number or the count does not match.
std::vector<double> readSubtractionValues(ElementKind element, std::span<const std::string> texts);

// The element's impedance at omega as the subtraction uses it.
Impedance subtractedElementImpedance(ElementKind element, std::span<const double> values, double omega);

// Subtract Element: removes the element with the given values from every point,
// in series or in parallel. The values must match the element's value count. A
// point where the element cannot be subtracted (an infinite impedance in series,
// a zero impedance in parallel, a value that is not defined, for example because
// an element value or the frequency is 0) raises a message naming the frequency;
// the spectrum is then left unchanged.
void subtractElement(MeasuredSpectrum& spectrum, ElementKind element, std::span<const double> values,
                     Connection connection);

}  // namespace quorv
