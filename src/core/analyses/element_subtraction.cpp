#include "analyses/element_subtraction.h"

#include <cmath>
#include <string>

#include "circuit/element_catalogue.h"
#include "circuit/element_impedance.h"
#include "support/error.h"
#include "text/number_parse.h"

namespace quorv {
namespace {

// The catalogue's impedance functions take a mutable parameter pointer; they get
// a private copy, so the values read from the dialog never change.
template <ImpedanceFunction F, size_t Count>
Impedance viaCatalogue(const double* values, double omega)
{
    double copy[2] = {0.0, 0.0};
    for (size_t i = 0; i < Count; ++i) copy[i] = values[i];
    ElementScratch scratch;
    return F(copy, FrequencyPoint::at(omega), scratch);
}

// The capacitor without the evaluator's 1e80 stand-in: C = 0 or omega = 0 is an
// open circuit here, which the series subtraction refuses and the parallel one
// ignores (its admittance is omega C = 0).
Impedance capacitorImpedance(const double* v, double omega) { return {0.0, 1.0 / (omega * v[0])}; }

Impedance resistorAdmittance(const double* v, double) { return {1.0 / v[0], 0.0}; }
Impedance capacitorAdmittance(const double* v, double omega) { return {0.0, omega * v[0]}; }
Impedance inductorAdmittance(const double* v, double omega) { return {0.0, -1.0 / (omega * v[0])}; }
Impedance warburgAdmittance(const double* v, double omega)
{
    const double y = std::sqrt(omega) / (2.0 * v[0]);
    return {y, y};
}

// Ws and Wo replace a zero denominator by 1e-10, as the guarded forms do; the
// Gerischer's Y = 0 becomes 1e-13 in the plain form already. The listed name is the
// catalogue's caption of the kind.
struct SubtractionRow {
    ElementKind kind;
    std::array<const char*, 2> placeholders;
    Impedance (*impedance)(const double* values, double omega);
    Impedance (*admittance)(const double* values, double omega);
};
const SubtractionRow kRows[] = {
    {ElementKind::R, {"R,Ohm", nullptr}, viaCatalogue<plain::resistor, 1>, resistorAdmittance},
    {ElementKind::C, {"C,F", nullptr}, capacitorImpedance, capacitorAdmittance},
    {ElementKind::L, {"L,H", nullptr}, viaCatalogue<plain::inductor, 1>, inductorAdmittance},
    {ElementKind::W, {"Aw", nullptr}, viaCatalogue<plain::warburg, 1>, warburgAdmittance},
    {ElementKind::P, {"P", "n"}, viaCatalogue<plain::constantPhase, 2>, nullptr},
    {ElementKind::D, {"Wsr", "Wsc"}, viaCatalogue<guarded::warburgShort, 2>, nullptr},
    {ElementKind::A, {"Wor", "Woc"}, viaCatalogue<guarded::warburgOpen, 2>, nullptr},
    {ElementKind::G, {"Yg", "Kg"}, viaCatalogue<plain::gerischer, 2>, nullptr},
};

const std::array<SubtractableElementSpec, 8> kElements = [] {
    std::array<SubtractableElementSpec, 8> elements{};
    for (size_t i = 0; i < elements.size(); ++i) {
        const SubtractionRow& row = kRows[i];
        const ElementSpec& spec = elementSpec(row.kind);
        elements[i] = {row.kind, spec.caption, row.placeholders, spec.parameters.size(), row.impedance, row.admittance};
    }
    return elements;
}();

// The element's admittance, or a message when it cannot be subtracted in parallel.
Impedance elementAdmittance(const SubtractableElementSpec& spec, const double* values, double omega)
{
    if (!spec.admittance) return admittanceForSubtraction(spec.impedance(values, omega), omega);
    const Impedance y = spec.admittance(values, omega);
    if (std::isnan(y.re) || std::isnan(y.x) || std::isinf(y.re) || std::isinf(y.x))
        return admittanceForSubtraction({0.0, 0.0}, omega);  // a zero impedance: raises
    return y;
}

}  // namespace

const std::array<SubtractableElementSpec, 8>& subtractableElements() { return kElements; }

std::optional<ElementKind> subtractableElementFromName(std::string_view name)
{
    for (const auto& spec : kElements)
        if (name == spec.name) return spec.kind;
    return std::nullopt;
}

const SubtractableElementSpec& subtractableElementSpec(ElementKind kind)
{
    for (const auto& spec : kElements)
        if (spec.kind == kind) return spec;
    throw Error(kInvalidNumericInputMessage);
}

std::vector<double> readSubtractionValues(ElementKind element, std::span<const std::string> texts)
{
    if (texts.size() != subtractableElementSpec(element).valueCount) throw Error(kInvalidNumericInputMessage);
    std::vector<double> values;
    for (const std::string& text : texts) {
        const auto v = parseReal(text);
        if (!v) throw Error(kInvalidNumericInputMessage);
        values.push_back(*v);
    }
    return values;
}

Impedance subtractedElementImpedance(ElementKind element, std::span<const double> values, double omega)
{
    const auto& spec = subtractableElementSpec(element);
    if (values.size() != spec.valueCount) throw Error(kInvalidNumericInputMessage);
    return spec.impedance(values.data(), omega);
}

void subtractElement(MeasuredSpectrum& spectrum, ElementKind element, std::span<const double> values,
                     Connection connection)
{
    const auto& spec = subtractableElementSpec(element);
    if (values.size() != spec.valueCount) throw Error(kInvalidNumericInputMessage);
    MeasuredSpectrum result = spectrum;
    for (size_t i = 0; i < result.size(); ++i) {
        const double w = result.omega[i];
        const Impedance point{result.re[i], result.negIm[i]};
        const Impedance z =
            connection == Connection::Series
                ? subtractSeries(point, impedanceForSeriesSubtraction(spec.impedance(values.data(), w), w))
                : subtractParallel(point, elementAdmittance(spec, values.data(), w));
        result.re[i] = z.re;
        result.negIm[i] = z.x;
    }
    spectrum = std::move(result);
}

}  // namespace quorv
