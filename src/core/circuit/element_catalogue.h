#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>
#include <string>

#include "circuit/impedance.h"

namespace quorv {

// The nine element kinds in catalogue order, which fixes the order of elements,
// parameters and table rows everywhere.
enum class ElementKind : uint8_t { C, R, W, P, L, D, A, G, U };
inline constexpr size_t kKindCount = 9;

// Element counts by kind, in catalogue order.
using ElementCounts = std::array<uint16_t, kKindCount>;

// One parameter row of an element kind: the row symbol (the table label is three
// blanks, the symbol and the element's ordinal) and the default texts of the
// Simulation column ("Values") and the Fitting columns.
struct ParameterSpec {
    const char* symbol;
    const char* value;
    const char* upper;
    const char* lower;
    const char* initial;
    // A magnitude that may span decades (a resistance, capacitance, coefficient, time
    // or rate constant), as opposed to an exponent or a formula's free parameter. The
    // default fitter varies magnitudes on a logarithmic scale.
    bool magnitude = true;
};

// Impedance of one element from its parameters at an angular frequency.
using ImpedanceFunction = Impedance (*)(double* parameters, const FrequencyPoint& w, ElementScratch& scratch);

struct ElementSpec {
    ElementKind kind;
    char letter;                                // code letter in circuit codes and element names
    const char* kindName;                       // "capacitor"
    const char* caption;                        // board caption prefix: "CPE" for P, "Ws" for D, ...
    const char* menuCaption;                    // "C - Capasitor"
    std::span<const ParameterSpec> parameters;  // a counted kind repeats its one row k times
    ImpedanceFunction plain;                    // nullptr: the user's two formulas answer
    ImpedanceFunction guarded;                  // nullptr with plain
    // The parameter rows are the one row repeated for the U-parameter count k and are
    // numbered 1 ... k rather than by the element's ordinal: the formulas name P1 ... Pk.
    bool countedParameters = false;
    // A circuit holds at most one element of the kind: the workspace has one pair of
    // formulas and one U-parameter count.
    bool onePerCircuit = false;
    // Placing the kind selects the default algorithm of the Fitting page.
    bool selectsDefaultAlgorithm = false;

    // No closed-form impedance: the formula engine evaluates the element.
    bool fromFormulas() const { return plain == nullptr; }
};

const std::array<ElementSpec, kKindCount>& elementCatalogue();
const ElementSpec& elementSpec(ElementKind kind);
std::optional<ElementKind> kindFromLetter(char letter);

// Parameters of one element of the kind; uCount is the U-parameter count k.
size_t parametersPerElement(ElementKind kind, size_t uCount);

// Parameter row k (from 0) of one element of the kind.
const ParameterSpec& parameterRow(const ElementSpec& spec, size_t k);

// P = nC + nR + nW + 2nP + nL + 2nD + 2nA + 2nG + nU*k.
size_t parameterCount(const ElementCounts& counts, size_t uCount);

// The parameter rows of a circuit with these element counts, in table order.
std::vector<const ParameterSpec*> parameterRows(const ElementCounts& counts, size_t uCount);

// Total number of elements.
size_t elementCount(const ElementCounts& counts);

// The table label of parameter row k (from 0) of the element with this ordinal:
// "   " + symbol + ordinal (for a counted kind: + the parameter's number k + 1).
std::string parameterLabel(const ElementSpec& spec, size_t k, size_t ordinal);

}  // namespace quorv
