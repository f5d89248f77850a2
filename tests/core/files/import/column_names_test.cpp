/*
 * Checks recogniseColumn. It reads a column header, with an optional separate unit text, into the
 * quantity the column holds, whether that quantity is negated, the factor that brings the unit to
 * hertz, ohm or degrees, and whether the unit was recognised. A parameterised table covers headers
 * that must match, and a loop covers headers that must not.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>

#include "files/import/column_names.h"

namespace quorv {
namespace {

using Q = ColumnQuantity;
using S = ColumnSign;

// Headers as instruments and programs write them, and how each is read.
struct HeaderCase {
    // unitText is the unit given apart from the header, "" when the header carries its own. scale
    // is the factor that converts a value to the base unit, for example 1e3 for kHz.
    const char* name;
    const char* header;
    const char* unitText;
    Q quantity;
    S sign;
    long double scale;
    bool unitKnown;
};

class RecognisesColumn : public testing::TestWithParam<HeaderCase> {};

// Scales are compared within 1e-15 of the expected value after a cast to double. A long double
// factor such as 180/π must therefore agree to about fifteen digits.
TEST_P(RecognisesColumn, WithItsSignAndUnit)
{
    const HeaderCase& c = GetParam();
    auto m = recogniseColumn(c.header, c.unitText);
    ASSERT_TRUE(m.has_value()) << c.header;
    EXPECT_EQ(m->quantity, c.quantity);
    EXPECT_EQ(m->sign, c.sign);
    EXPECT_NEAR(static_cast<double>(m->scale), static_cast<double>(c.scale), 1e-15 * static_cast<double>(c.scale));
    EXPECT_EQ(m->unitKnown, c.unitKnown);
}

// The factor from radians to degrees, about 57.2958: a phase of 1 rad is read as 57.2958 degrees.
const long double kRadian = 180.0L / 3.14159265358979323846264338327950288L;

// A leading minus gives Negated, both before "Im(Z)" and before "Phase". Prefixes scale by powers
// of ten: kHz 1e3, mHz 1e-3, MOhm 1e6. A bare "Z" with an ohm unit is taken as the modulus. A
// compound unit such as "Ohm.cm2" keeps scale 1 and leaves unitKnown false, while the column is
// still recognised as Z'.
const HeaderCase kHeaderCases[] = {
    {"EcLabFrequency", "freq/Hz", "", Q::Frequency, S::Natural, 1, true},
    {"EcLabReal", "Re(Z)/Ohm", "", Q::Real, S::Natural, 1, true},
    {"EcLabNegatedImaginary", "-Im(Z)/Ohm", "", Q::Imaginary, S::Negated, 1, true},
    {"EcLabModulus", "|Z|/Ohm", "", Q::Modulus, S::Natural, 1, true},
    {"EcLabPhase", "Phase(Z)/deg", "", Q::Phase, S::Natural, 1, true},
    {"ZplotFrequency", "Freq(Hz)", "", Q::Frequency, S::Natural, 1, true},
    {"ZplotReal", "Z'(a)", "", Q::Real, S::Natural, 1, true},
    {"ZplotImaginary", "Z''(b)", "", Q::Imaginary, S::Natural, 1, true},
    {"GamryUnitLine", "Zimag", "ohm", Q::Imaginary, S::Natural, 1, true},
    {"GamryLatin1Degree", "Zphz", "\xB0", Q::Phase, S::Natural, 1, true},
    {"GamryDriftCorrected", "ZrealDrCor", "ohm", Q::Real, S::Natural, 1, true},
    {"KiloHertzInBrackets", "Frequency [kHz]", "", Q::Frequency, S::Natural, 1e3L, true},
    {"MegaHertz", "f (MHz)", "", Q::Frequency, S::Natural, 1e6L, true},
    {"MilliHertz", "f (mHz)", "", Q::Frequency, S::Natural, 1e-3L, true},
    {"KiloOhm", "Z' (kOhm)", "", Q::Real, S::Natural, 1e3L, true},
    {"MilliOhm", "Zre/mOhm", "", Q::Real, S::Natural, 1e-3L, true},
    {"MegaOhm", "Z'' (MOhm)", "", Q::Imaginary, S::Natural, 1e6L, true},
    {"OhmSign", "-Z'' (k\xCE\xA9)", "", Q::Imaginary, S::Negated, 1e3L, true},
    {"DoubleQuote", "-Z\"", "", Q::Imaginary, S::Negated, 1, true},
    {"TypographicPrimes", "Z\xE2\x80\xB3", "", Q::Imaginary, S::Natural, 1, true},
    {"TypographicMinus", "\xE2\x88\x92Zim", "", Q::Imaginary, S::Negated, 1, true},
    {"SpacesAndUnderscores", "Z_re", "", Q::Real, S::Natural, 1, true},
    {"PhaseInRadians", "phase (rad)", "", Q::Phase, S::Natural, kRadian, true},
    {"NegatedPhase", "-Phase(Z)/deg", "", Q::Phase, S::Negated, 1, true},
    {"ModulusOfChInstruments", "Z/ohm", "", Q::Modulus, S::Natural, 1, true},
    {"AreaUnitKeptAsWritten", "Z'/Ohm.cm2", "", Q::Real, S::Natural, 1, false},
};
INSTANTIATE_TEST_SUITE_P(Headers, RecognisesColumn, testing::ValuesIn(kHeaderCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Columns of the same tables that hold something else, and a minus sign on a
// quantity that has none.
TEST(RecognisesColumn, NotOtherColumns)
{
    // Names that resemble impedance columns, such as Re(Y), Im(Zce) and Zsig, are refused. So are
    // time, cycle and point columns and an empty header. A minus before a frequency or before Z'
    // is refused too, unlike a minus before Z'' or a phase.
    for (const char* header : {"Re(Y)/Ohm-1", "-Im(Zce)/Ohm",
                               "Cs/\xB5"
                               "F",
                               "time/s", "cycle number", "Pt", "Zsig", "-freq/Hz", "-Z'", "Idc", "", "Ampl"})
        EXPECT_FALSE(recogniseColumn(header).has_value()) << header;
}

}  // namespace
}  // namespace quorv
