/*
 * Checks the help texts against the code they describe. Every parameter symbol in the element
 * catalogue must have a help row with a meaning and a unit, and the help table must hold no extra
 * symbols. Tooltips must combine the symbol, its meaning, its unit and its element. The user
 * element help must quote reading rules that the formula engine reproduces, and the short help
 * texts must break lines with CR LF.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "circuit/element_catalogue.h"
#include "formula/formula_engine.h"
#include "formula/formula_translate.h"
#include "help/parameter_help.h"
#include "help/short_help.h"

namespace quorv {
namespace {

TEST(ParameterHelp, EveryCatalogueRowHasAMeaningAndAUnit)
{
    // A symbol can appear in several elements, so a set gathers the distinct symbols. The size
    // check then shows that no help row lacks a catalogue symbol.
    std::set<std::string> symbols;
    for (const ElementSpec& element : elementCatalogue())
        for (const ParameterSpec& row : element.parameters) {
            const auto help = parameterHelp(row.symbol);
            // A symbol without help stops the test here, with the symbol printed.
            ASSERT_TRUE(help) << row.symbol;
            EXPECT_STRNE(help->meaning, "") << row.symbol;
            EXPECT_STRNE(help->unit, "") << row.symbol;
            symbols.insert(row.symbol);
        }
    EXPECT_EQ(symbols.size(), parameterHelpTable().size()) << "help for a symbol the catalogue does not have";
}

TEST(ParameterHelp, TooltipsNameTheRowAndItsUnit)
{
    // The labels carry three leading blanks, as the table cells hold them, and the tooltip leaves
    // those blanks out.
    EXPECT_EQ(parameterTooltip("   R2"), "R2 - resistance, Ohm (resistor)");
    EXPECT_EQ(parameterTooltip("   C1"), "C1 - capacitance, F (capacitor)");
    EXPECT_EQ(parameterTooltip("   L1"), "L1 - inductance, H (inductor)");
    EXPECT_NE(parameterTooltip("   Aw1").find("Ohm*s^-1/2"), std::string::npos);
    EXPECT_NE(parameterTooltip("   P3").find("Ohm^-1*s^n"), std::string::npos);
    EXPECT_NE(parameterTooltip("   n3").find("exponent"), std::string::npos);
    EXPECT_NE(parameterTooltip("   Wsc1").find("Warburg short"), std::string::npos);
    EXPECT_NE(parameterTooltip("   Woc1").find("Warburg open"), std::string::npos);
    EXPECT_NE(parameterTooltip("   Kg1").find("s^-1"), std::string::npos);
    EXPECT_NE(parameterTooltip("   UP12").find("UP12 - parameter"), std::string::npos);
    // An empty label and a label the table does not know both give an empty tooltip.
    EXPECT_EQ(parameterTooltip(""), "");
    EXPECT_EQ(parameterTooltip("   X1"), "");
}

// The reading rules the element's help states hold for the formula engine.
TEST(UserElementHelp, ReadingRulesMatchTheEngine)
{
    const std::string help = kUserElementHelp;
    EXPECT_NE(help.find("-2^2 = 4"), std::string::npos);
    EXPECT_NE(help.find("8/4/2 = (8/4)/2 = 1"), std::string::npos);
    EXPECT_NE(help.find("2^3^2 = 2^9 = 512"), std::string::npos);
    FormulaEngine engine;
    const std::vector<double> parameters = {1.0};
    engine.setParameters(parameters);
    engine.setFrequency(1.0);
    // "-2^2" = 4 while "-(2^2)" = -4 shows that a leading minus belongs to the base. 8/4/2 = 1
    // against 8/(4/2) = 4 shows grouping from the left, and 512 shows powers grouping from the
    // right.
    for (const auto& [formula, value] : {std::pair{"-2^2", 4.0L}, std::pair{"-(2^2)", -4.0L}, std::pair{"8/4/2", 1.0L},
                                         std::pair{"8/(4/2)", 4.0L}, std::pair{"2^3^2", 512.0L}}) {
        const FormulaResult r = engine.evaluateFormula(translateFormula(formula));
        ASSERT_TRUE(r.ok()) << formula;
        EXPECT_EQ(r.value, value) << formula;
    }
}

TEST(ShortHelp, TextsBreakLinesWithCrLf)
{
    for (const char* text : {kTableShortHelp, kCircuitShortHelp, kPlotShortHelp, kSettingsShortHelp}) {
        const std::string t = text;
        // Each LF found in the text must have a CR just before it.
        for (size_t i = t.find('\n'); i != std::string::npos; i = t.find('\n', i + 1)) EXPECT_EQ(t[i - 1], '\r');
    }
    // The plot text is pinned in full, including its blank lines.
    EXPECT_EQ(
        std::string(kPlotShortHelp),
        "IMPEDANCE SPECTRA panel is for plotting experimental, fitted\r\nand/or simulated impedance spectra as "
        "Nyquist or Bode plots.\r\n\r\nA spectrum can be loaded from a file or obtained by simulation/fitting.\r\n"
        "\r\nSee online Help for more information.");
}

}  // namespace
}  // namespace quorv
