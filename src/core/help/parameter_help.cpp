/*
 * Holds the parameter help catalogue as a fixed table of rows with symbol, element kind, meaning
 * and unit, and also holds the help text of the user-defined element. Lookups scan the table in
 * order and compare the symbol exactly. The tooltip builder splits a row label into leading
 * blanks, a symbol and an ordinal, looks up the symbol, and formats the row that matches.
 */
#include "help/parameter_help.h"

#include <algorithm>
#include <cctype>

namespace quorv {
namespace {

// One row per symbol of the element catalogue, in catalogue order.
constexpr ParameterHelp kHelp[] = {
    {"C", "capacitor", "capacitance", "F"},
    {"R", "resistor", "resistance", "Ohm"},
    {"Aw", "Warburg element", "Warburg coefficient", "Ohm*s^-1/2"},
    {"P", "constant phase element", "CPE coefficient P (Z = 1/(P*(jw)^n))", "Ohm^-1*s^n"},
    {"n", "constant phase element", "CPE exponent n (1: capacitor, 0.5: Warburg, 0: resistor)",
     "dimensionless, 0 ... 1"},
    {"L", "inductor", "inductance", "H"},
    {"Wsr", "Warburg short (finite-length, transmissive)", "Warburg coefficient of the short element", "Ohm*s^-1/2"},
    {"Wsc", "Warburg short (finite-length, transmissive)",
     "diffusion time parameter: layer thickness / sqrt(diffusion coefficient)", "s^1/2"},
    {"Wor", "Warburg open (finite-length, reflective)", "Warburg coefficient of the open element", "Ohm*s^-1/2"},
    {"Woc", "Warburg open (finite-length, reflective)",
     "diffusion time parameter: layer thickness / sqrt(diffusion coefficient)", "s^1/2"},
    {"Yg", "Gerischer element", "admittance coefficient (Z = 1/(Yg*sqrt(Kg + jw)))", "Ohm^-1*s^1/2"},
    {"Kg", "Gerischer element", "rate constant of the chemical reaction", "s^-1"},
    {"UP", "user-defined element", "parameter Pk of the element's two formulas", "as the formulas use it"},
};

}  // namespace

// Lines end in CR LF, as in the short-help texts. The text is shown as it stands, and nothing here
// checks it against the formula parser.
const char* const kUserElementHelp =
    "U - User Defined element: its impedance is given by two formulas on the \"U-element\" page,\r\n"
    "ReZ (the real part) and -ImZ (minus the imaginary part), as functions of the angular\r\n"
    "frequency w (rad/s) and of the parameters P1 ... Pk (k = the number of U-element parameters).\r\n"
    "\r\n"
    "Operands: numbers (\".\" as decimal separator, exponent with a capital E: 1.5E-3), w, pi, P1 ... Pk.\r\n"
    "Operators: + - * / and ^ (power), parentheses.\r\n"
    "Functions: cos, sin, tan, cotn, cosh, sinh, tanh, cotnh, ln, log (decimal), exp,\r\n"
    "arctn, arcsn, arccn; the argument in parentheses: exp(-P2*w).\r\n"
    "\r\n"
    "Reading rules:\r\n"
    "- a unary minus binds before the power: -2^2 = 4, write -(2^2) for -4;\r\n"
    "- a chain of divisions reads from the left: 8/4/2 = (8/4)/2 = 1, P1/P2/w = P1/(P2*w);\r\n"
    "- a chain of powers groups from the right: 2^3^2 = 2^9 = 512;\r\n"
    "- every parameter P1 ... Pk must occur in one of the two formulas.\r\n"
    "\r\n"
    "Example (a resistor P1 in parallel with a capacitor P2):\r\n"
    "ReZ: P1/(1+(w*P1*P2)^2)    -ImZ: w*P1^2*P2/(1+(w*P1*P2)^2)";

// The span covers the whole array, so its length follows the rows above, which is 13 at present.
std::span<const ParameterHelp> parameterHelpTable() { return kHelp; }

std::optional<ParameterHelp> parameterHelp(const std::string& symbol)
{
    // The comparison is exact and case-sensitive, so "n" and "N" differ. Each symbol occurs once
    // in the table, so the first match is the only one.
    for (const ParameterHelp& h : kHelp)
        if (symbol == h.symbol) return h;
    return std::nullopt;
}

std::string parameterTooltip(const std::string& rowLabel)
{
    // The label is blanks, the symbol and the ordinal.
    const auto first = std::find_if(rowLabel.begin(), rowLabel.end(), [](char c) { return c != ' '; });
    // The symbol ends at the first digit after the blanks. For "   Wsc2", first points at 'W' and
    // digits points at '2', which gives symbol "Wsc" and ordinal "2". A label without digits uses
    // all of its non-blank tail as the symbol and has an empty ordinal.
    const auto digits =
        std::find_if(first, rowLabel.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    // An empty or all-blank label gives an empty symbol, which matches no row.
    const std::optional<ParameterHelp> help = parameterHelp(std::string(first, digits));
    if (!help) return {};
    // The leading blanks are dropped. For example, "   P1" becomes "P1 - CPE coefficient P (Z =
    // 1/(P*(jw)^n)), Ohm^-1*s^n (constant phase element)".
    return std::string(help->symbol) + std::string(digits, rowLabel.end()) + " - " + help->meaning + ", " + help->unit +
           " (" + help->element + ")";
}

}  // namespace quorv
