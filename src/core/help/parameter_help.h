#pragma once

#include <optional>
#include <span>
#include <string>

namespace quorv {

// What a parameter row of the table means and its unit, shown as the row's tooltip.
struct ParameterHelp {
    const char* symbol;   // the row symbol of the catalogue: "R", "P", "n", "Wsr" ...
    const char* element;  // the element kind it belongs to
    const char* meaning;
    const char* unit;
};

std::span<const ParameterHelp> parameterHelpTable();

// The help of a row symbol; none for a symbol the catalogue does not have.
std::optional<ParameterHelp> parameterHelp(const std::string& symbol);

// The tooltip of a table row label ("   P1", "   Wsc2", "   UP3"): the meaning and
// the unit; "" for a label without a known symbol.
std::string parameterTooltip(const std::string& rowLabel);

// The help of the user-defined element: its two formulas, their operands,
// functions and reading rules.
extern const char* const kUserElementHelp;

}  // namespace quorv
