/*
 * Holds the fixed data of the nine element kinds in one table indexed by kind. From it, and from
 * given element counts and a U-parameter count, it derives the number of parameters, their rows in
 * table order and their labels. Every walk goes through the table in kind order, then element by
 * element, then parameter by parameter, which is the order the parameter table lays out its rows.
 */
#include "circuit/element_catalogue.h"

#include "circuit/element_impedance.h"

namespace quorv {
namespace {

// Each row is symbol, Simulation value, upper limit, lower limit and fitting initial value; only n
// and UP are marked as not magnitudes.
constexpr ParameterSpec kCapacitor[] = {{"C", "0.00002", "0.0005", "0", "0.000002"}};
constexpr ParameterSpec kResistor[] = {{"R", "1000", "1000000", "0", "10000"}};
constexpr ParameterSpec kWarburg[] = {{"Aw", "5000", "10000000", "0", "10000"}};
constexpr ParameterSpec kConstantPhase[] = {{"P", "0.00002", "0.0005", "0", "0.000002"},
                                            {"n", "1", "1", "0", "0.8", false}};
constexpr ParameterSpec kInductor[] = {{"L", "0.00001", "0.00001", "0", "0.000001"}};
constexpr ParameterSpec kWarburgShort[] = {{"Wsr", "5000", "10000000", "0", "10000"}, {"Wsc", "10", "10", "0", "0.5"}};
constexpr ParameterSpec kWarburgOpen[] = {{"Wor", "5000", "10000000", "0", "10000"}, {"Woc", "10", "10", "0", "0.5"}};
constexpr ParameterSpec kGerischer[] = {{"Yg", "1", "1", "0", "0.5"}, {"Kg", "0.25", "0.25", "0", "0.1"}};
constexpr ParameterSpec kUserDefined[] = {{"UP", "1", "1", "0", "0.5", false}};

// Entries must stay in the enum's order, since elementSpec indexes the array by the kind's value;
// kinds without a guarded form repeat their plain function, and U has neither, which makes
// fromFormulas true for it alone.
const std::array<ElementSpec, kKindCount> kCatalogue = {{
    {ElementKind::C, 'C', "capacitor", "C", "C - Capasitor", kCapacitor, plain::capacitor, guarded::capacitor},
    {ElementKind::R, 'R', "resistor", "R", "R - Resistor", kResistor, plain::resistor, plain::resistor},
    {ElementKind::W, 'W', "Warburg", "W", "W - Warburg", kWarburg, plain::warburg, plain::warburg},
    {ElementKind::P, 'P', "constant phase element", "CPE", "CPE - Constant Phase", kConstantPhase, plain::constantPhase,
     guarded::constantPhase},
    {ElementKind::L, 'L', "inductor", "L", "L - Inductor", kInductor, plain::inductor, plain::inductor},
    {ElementKind::D, 'D', "Warburg short", "Ws", "Ws - Warburg Short", kWarburgShort, plain::warburgShort,
     guarded::warburgShort},
    {ElementKind::A, 'A', "Warburg open", "Wo", "Wo - Warburg Open", kWarburgOpen, plain::warburgOpen,
     guarded::warburgOpen},
    {ElementKind::G, 'G', "Gerischer", "G", "G - Gerischer", kGerischer, plain::gerischer, guarded::gerischer},
    {ElementKind::U, 'U', "user-defined", "U", "U - User Defined", kUserDefined, nullptr, nullptr,
     /*countedParameters=*/true, /*onePerCircuit=*/true, /*selectsDefaultAlgorithm=*/true},
}};

}  // namespace

const std::array<ElementSpec, kKindCount>& elementCatalogue() { return kCatalogue; }

const ElementSpec& elementSpec(ElementKind kind) { return kCatalogue[static_cast<size_t>(kind)]; }

// Linear search over the nine letters; the letter differs from the caption for P, D and A, and any
// other character gives nullopt.
std::optional<ElementKind> kindFromLetter(char letter)
{
    for (const ElementSpec& spec : kCatalogue)
        if (spec.letter == letter) return spec.kind;
    return std::nullopt;
}

size_t parametersPerElement(ElementKind kind, size_t uCount)
{
    const ElementSpec& spec = elementSpec(kind);
    // For U the count is uCount, so k = 0 gives the U element no parameter rows.
    return spec.countedParameters ? uCount : spec.parameters.size();
}

const ParameterSpec& parameterRow(const ElementSpec& spec, size_t k)
{
    return spec.parameters[spec.countedParameters ? 0 : k];
}

// Example: one R, one P and one U with k = 3 give 1 + 2 + 3 = 6.
size_t parameterCount(const ElementCounts& counts, size_t uCount)
{
    size_t total = 0;
    for (const ElementSpec& spec : kCatalogue)
        total += counts[static_cast<size_t>(spec.kind)] * parametersPerElement(spec.kind, uCount);
    return total;
}

std::vector<const ParameterSpec*> parameterRows(const ElementCounts& counts, size_t uCount)
{
    std::vector<const ParameterSpec*> rows;
    for (const ElementSpec& spec : kCatalogue) {
        const size_t elements = counts[static_cast<size_t>(spec.kind)];
        const size_t perElement = parametersPerElement(spec.kind, uCount);
        for (size_t e = 0; e < elements; ++e)
            for (size_t k = 0; k < perElement; ++k) rows.push_back(&parameterRow(spec, k));
    }
    return rows;
}

size_t elementCount(const ElementCounts& counts)
{
    size_t total = 0;
    for (uint16_t n : counts) total += n;
    return total;
}

// Example: the n row (k = 1) of the CPE with ordinal 2 gives '   n2', while U's row k = 2 gives '
// UP3' whatever the U's ordinal.
std::string parameterLabel(const ElementSpec& spec, size_t k, size_t ordinal)
{
    return std::string("   ") + parameterRow(spec, k).symbol + std::to_string(spec.countedParameters ? k + 1 : ordinal);
}

}  // namespace quorv
