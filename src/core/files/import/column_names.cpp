/*
 * Recognises a column of an imported table from its header text. The header is split into a name
 * and a unit, the name is normalised and looked up in a fixed table, and the unit becomes a factor
 * to hertz, ohms or degrees. recogniseColumn tries the header splits with a convertible unit
 * first. It then tries the whole header with any separate unit text, and finally the splits with a
 * unit it cannot convert. A leading minus is kept as a Negated sign only for imaginary and phase
 * columns.
 */
#include "files/import/column_names.h"

#include <array>
#include <cctype>

#include "files/import/import_text.h"
#include "support/constants.h"

namespace quorv {
namespace {

// One recognised column name, compared after normalisedName().
struct ColumnName {
    const char* name;
    ColumnQuantity quantity;
    // 0 for ordinary names; the drift-corrected entries carry 1 so they outrank a raw column of
    // the same quantity.
    int preference = 0;
    // Copied into ColumnMeaning to explain why the preferred column was read.
    const char* remark = "";
};

using Q = ColumnQuantity;
constexpr const char* kDriftCorrected = "drift-corrected";

// The names that instruments and programs give their columns. Gamry writes the
// drift-corrected values beside the raw ones when the user asked for the
// correction; those are the ones to read.
constexpr std::array kNames = std::to_array<ColumnName>({
    {"f", Q::Frequency},
    {"freq", Q::Frequency},
    {"frequency", Q::Frequency},
    {"z'", Q::Real},
    {"z'(a)", Q::Real},
    {"zre", Q::Real},
    {"zreal", Q::Real},
    {"re(z)", Q::Real},
    {"rez", Q::Real},
    {"re", Q::Real},
    {"real", Q::Real},
    {"realz", Q::Real},
    {"zr", Q::Real},
    {"realpart", Q::Real},
    {"z''", Q::Imaginary},
    {"z''(b)", Q::Imaginary},
    {"zim", Q::Imaginary},
    {"zimag", Q::Imaginary},
    {"im(z)", Q::Imaginary},
    {"imz", Q::Imaginary},
    {"im", Q::Imaginary},
    {"imag", Q::Imaginary},
    {"imaginary", Q::Imaginary},
    {"imagz", Q::Imaginary},
    {"zi", Q::Imaginary},
    {"imaginarypart", Q::Imaginary},
    {"|z|", Q::Modulus},
    {"z", Q::Modulus},
    {"zmod", Q::Modulus},
    {"mod(z)", Q::Modulus},
    {"modz", Q::Modulus},
    {"abs(z)", Q::Modulus},
    {"zmag", Q::Modulus},
    {"modulus", Q::Modulus},
    {"magnitude", Q::Modulus},
    {"phase", Q::Phase},
    {"phase(z)", Q::Phase},
    {"zphz", Q::Phase},
    {"zphase", Q::Phase},
    {"phz", Q::Phase},
    {"phi", Q::Phase},
    {"theta", Q::Phase},
    {"arg(z)", Q::Phase},
    {"phaseangle", Q::Phase},
    {"zrealdrcor", Q::Real, 1, kDriftCorrected},
    {"zimagdrcor", Q::Imaginary, 1, kDriftCorrected},
    {"zmoddrcor", Q::Modulus, 1, kDriftCorrected},
    {"zphzdrcor", Q::Phase, 1, kDriftCorrected},
});

// Typographic primes and minus signs (UTF-8) read as their ASCII forms.
struct Replacement {
    std::string_view from;
    std::string_view to;
};
constexpr std::array kReplacements = std::to_array<Replacement>({
    {"\xE2\x80\xB3", "''"},
    {"\xE2\x80\xB2", "'"},
    {"\xE2\x80\x99", "'"},
    {"\xE2\x88\x92", "-"},
    {"\"", "''"},
});

// Lower case, without blanks and underscores, with the replacements made.
std::string normalisedName(std::string_view name)
{
    std::string out;
    for (std::size_t i = 0; i < name.size();) {
        bool replaced = false;
        for (const Replacement& r : kReplacements) {
            // At each position the replacements are tried before the single byte, so a multibyte
            // sequence is never lowercased byte by byte. The first matching entry wins; a plain
            // double quote becomes two primes, so Z" reads as z''.
            if (name.substr(i, r.from.size()) != r.from) continue;
            out += r.to;
            i += r.from.size();
            replaced = true;
            break;
        }
        if (replaced) continue;
        char c = name[i++];
        // Blanks, tabs and underscores are dropped, so "Z_Real DrCor" normalises to "zrealdrcor".
        if (c == ' ' || c == '\t' || c == '_') continue;
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

std::optional<ColumnMeaning> meaningOfName(std::string_view name)
{
    std::string key = normalisedName(name);
    ColumnSign sign = ColumnSign::Natural;
    // size > 1 keeps a lone "-" from becoming an empty key; "-Z''" gives key "z''" with sign
    // Negated.
    if (key.size() > 1 && key[0] == '-') {
        key.erase(0, 1);
        sign = ColumnSign::Negated;
    }
    for (const ColumnName& entry : kNames) {
        if (key != entry.name) continue;
        bool signed_ = entry.quantity == Q::Imaginary || entry.quantity == Q::Phase;
        // A minus before a frequency, real or modulus name rejects the column instead of dropping
        // the sign: "-Zre" gives nullopt.
        if (sign == ColumnSign::Negated && !signed_) return std::nullopt;
        ColumnMeaning meaning;
        meaning.quantity = entry.quantity;
        meaning.sign = sign;
        meaning.preference = entry.preference;
        meaning.remark = entry.remark;
        return meaning;
    }
    return std::nullopt;
}

// The factor of an SI prefix (case-sensitive: m is milli, M mega); nullopt for
// anything else. "" is no prefix.
std::optional<long double> prefixFactor(std::string_view prefix)
{
    // A bare unit such as "Hz" or "Ohm" leaves an empty prefix and scales by 1.
    if (prefix.empty()) return 1.0L;
    if (prefix == "m") return 1e-3L;
    if (prefix == "k" || prefix == "K") return 1e3L;
    if (prefix == "M") return 1e6L;
    if (prefix == "G") return 1e9L;
    if (prefix == "u" || prefix == "\xC2\xB5" || prefix == "\xB5" || prefix == "\xCE\xBC") return 1e-6L;
    return std::nullopt;
}

bool equalsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// A prefixed unit: the prefix is what comes before one of the base spellings.
std::optional<long double> prefixedUnit(std::string_view unit, std::initializer_list<std::string_view> bases,
                                        bool baseCaseMatters)
{
    for (std::string_view base : bases) {
        if (unit.size() < base.size()) continue;
        std::string_view tail = unit.substr(unit.size() - base.size());
        // The first base whose tail matches decides, and its prefix is returned at once without
        // trying the other bases. "kOhm" gives prefix "k" and factor 1e3, while "xOhm" gives
        // nullopt.
        if (baseCaseMatters ? tail != base : !equalsNoCase(tail, base)) continue;
        return prefixFactor(unit.substr(0, unit.size() - base.size()));
    }
    return std::nullopt;
}

std::optional<long double> unitScale(ColumnQuantity quantity, std::string_view unit)
{
    switch (quantity) {
    case Q::Frequency:
        return prefixedUnit(unit, {"hz"}, false);
    case Q::Real:
    case Q::Imaginary:
    case Q::Modulus:
        // The word spellings ignore case; the symbol spellings are compared byte for byte.
        if (auto f = prefixedUnit(unit, {"ohms", "ohm"}, false)) return f;
        return prefixedUnit(unit, {"\xCE\xA9", "\xE2\x84\xA6"}, true);
    case Q::Phase:
        // Phase units take no prefix: the whole unit must equal one spelling, ignoring case.
        for (std::string_view degrees : {"deg", "degree", "degrees", "\xC2\xB0", "\xB0", "\xC2\xBA"})
            if (equalsNoCase(unit, degrees)) return 1.0L;
        for (std::string_view radians : {"rad", "radian", "radians"})
            if (equalsNoCase(unit, radians)) return 180.0L / kPi;
        return std::nullopt;
    }
    return std::nullopt;
}

// A header split into a name and the unit it names ("Z' (Ohm)", "Z'[Ohm]", "Z'/Ohm").
struct NameAndUnit {
    std::string_view name;
    std::string_view unit;
};

std::optional<NameAndUnit> bracketedUnit(std::string_view header)
{
    // The last opening bracket of the matching kind starts the unit: "Z' (Ohm)" gives name "Z'"
    // and unit "Ohm". "Z'(a)" splits into "Z'" and "a", which no unit rule converts. A bracket at
    // position 0 gives no split.
    if (header.empty() || (header.back() != ')' && header.back() != ']')) return std::nullopt;
    char open = header.back() == ')' ? '(' : '[';
    std::size_t at = header.rfind(open);
    if (at == std::string_view::npos || at == 0) return std::nullopt;
    return NameAndUnit{trimBlanks(header.substr(0, at)), trimBlanks(header.substr(at + 1, header.size() - at - 2))};
}

std::optional<NameAndUnit> slashUnit(std::string_view header)
{
    std::size_t at = header.rfind('/');
    // The last slash splits, so "-Im(Z)/Ohm" gives name "-Im(Z)" and unit "Ohm"; a leading slash
    // gives no split.
    if (at == std::string_view::npos || at == 0) return std::nullopt;
    return NameAndUnit{trimBlanks(header.substr(0, at)), trimBlanks(header.substr(at + 1))};
}

std::optional<ColumnMeaning> withUnit(std::optional<ColumnMeaning> meaning, std::string_view unit, bool acceptUnknown)
{
    // No meaning, or no unit, passes through with scale 1 and unitKnown true.
    if (!meaning || unit.empty()) return meaning;
    auto scale = unitScale(meaning->quantity, unit);
    // With acceptUnknown, an unknown unit is kept for display with scale 1 and unitKnown false.
    if (!scale && !acceptUnknown) return std::nullopt;
    meaning->unit = std::string(unit);
    meaning->unitKnown = scale.has_value();
    meaning->scale = scale.value_or(1.0L);
    return meaning;
}

}  // namespace

std::optional<ColumnMeaning> recogniseColumn(std::string_view header, std::string_view unitText)
{
    header = trimBlanks(header);
    unitText = trimBlanks(unitText);
    // Both splits are computed once and tried bracketed first, then slash.
    const std::optional<NameAndUnit> split[] = {bracketedUnit(header), slashUnit(header)};
    // A unit we know wins; then the whole header as a name ("Z'(a)" is ZPlot's Z');
    // then a name with a unit we cannot convert.
    for (const auto& s : split)
        if (s)
            if (auto m = withUnit(meaningOfName(s->name), s->unit, false)) return m;
    // Here unitText is the only unit, and an unknown one is accepted. Header "freq" with unit text
    // "kHz" gives Frequency with scale 1e3, and "Z'(a)" is found as a whole name.
    if (auto m = withUnit(meaningOfName(header), unitText, true)) return m;
    for (const auto& s : split)
        if (s)
            if (auto m = withUnit(meaningOfName(s->name), s->unit, true)) return m;
    return std::nullopt;
}

std::string quantitySymbol(ColumnQuantity quantity, ColumnSign sign)
{
    // Only the imaginary and phase symbols take the minus.
    const char* minus = sign == ColumnSign::Negated ? "-" : "";
    switch (quantity) {
    case Q::Frequency:
        return "f";
    case Q::Real:
        return "Z'";
    case Q::Imaginary:
        return std::string(minus) + "Z''";
    case Q::Modulus:
        return "|Z|";
    case Q::Phase:
        return std::string(minus) + "phase";
    }
    // Reached only by a value outside the enumerators.
    return "";
}

}  // namespace quorv
