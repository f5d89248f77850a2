/*
 * Tests impedance arithmetic on spectra. subtractElement removes a single element connected in
 * series or in parallel, and subtractCircuit removes the impedance of the circuit assembled in a
 * Workspace. normaliseByMaxModulus and multiplySpectrum rescale a spectrum, and the
 * subtractable-element table with its strict value reader feeds the subtraction dialog. Expected
 * values come from exactImpedance, which evaluates each element's formula with std::complex
 * independently of the code under test. Refusal tests require an Error and an unchanged spectrum,
 * and two extreme scales check results where |Z|² leaves the double range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <ostream>
#include <string>
#include <vector>

#include "analyses/circuit_subtraction.h"
#include "analyses/element_subtraction.h"
#include "analyses/impedance_arithmetic.h"
#include "support/error.h"
#include "test_impedance_data.h"
#include "workspace/workspace.h"

namespace quorv {
namespace {

using namespace testing_spectra;

// Divides both parts by |z|². Applied to (Re, −Im) it gives (Re Y, Im Y), because 1/(a − jb) = (a
// + jb)/|z|². Applying it again to an admittance gives back (Re Z, −Im Z).
Impedance inverse(Impedance z)
{
    const double d = z.re * z.re + z.x * z.x;
    return {z.re / d, z.x / d};
}

// The element's impedance from its defining formula (Z = Z' + j Z''), not from the
// subtraction's own table:
//   R  R            C  1 / (j w C)            L  j w L
//   W  Aw sqrt 2 / sqrt(j w)                  CPE  1 / (P (j w)^n)
//   Ws Wsr sqrt 2 tanh(Wsc sqrt(j w)) / sqrt(j w)
//   Wo Wor sqrt 2 coth(Woc sqrt(j w)) / sqrt(j w)
//   G  1 / (Yg sqrt(Kg + j w))
std::complex<double> exactImpedance(ElementKind kind, const std::vector<double>& v, double w)
{
    using C = std::complex<double>;
    // The principal square root of jω, equal to sqrt(ω/2)·(1 + j).
    const C jw(0.0, w), root = std::sqrt(jw);
    const double sqrt2 = std::sqrt(2.0);
    switch (kind) {
    case ElementKind::R:
        return v[0];
    case ElementKind::C:
        return 1.0 / (jw * v[0]);
    case ElementKind::L:
        return jw * v[0];
    case ElementKind::W:
        return v[0] * sqrt2 / root;
    case ElementKind::P:
        // The values are P and then n, as in the CPE rows of the tables below.
        return 1.0 / (v[0] * std::pow(jw, v[1]));
    case ElementKind::D:
        return v[0] * sqrt2 * std::tanh(v[1] * root) / root;
    case ElementKind::A:
        // Written with tanh in the denominator, which is the coth form of the formula above.
        return v[0] * sqrt2 / (std::tanh(v[1] * root) * root);
    case ElementKind::G:
        // The complex number Kg + jω is built from v[1] and ω before the square root.
        return 1.0 / (v[0] * std::sqrt(C(v[1], w)));
    default:
        // For a kind with no formula here, every comparison against this NaN fails.
        return std::nan("");
    }
}

// The spectrum with an element of the given values added in series or in parallel.
MeasuredSpectrum withElement(const MeasuredSpectrum& base, ElementKind kind, const std::vector<double>& v,
                             Connection connection)
{
    MeasuredSpectrum s = base;
    for (size_t i = 0; i < s.size(); ++i) {
        // A point is stored as Re and −Im, so the complex value is Re − j·negIm, and the imaginary
        // part is negated again on the way back.
        const std::complex<double> point(s.re[i], -s.negIm[i]), element = exactImpedance(kind, v, s.omega[i]);
        const std::complex<double> z =
            connection == Connection::Series ? point + element : 1.0 / (1.0 / point + 1.0 / element);
        s.re[i] = z.real();
        s.negIm[i] = -z.imag();
    }
    return s;
}

struct IdentityCase {
    const char* name;
    ElementKind element;
    std::vector<double> values;
};

void PrintTo(const IdentityCase& c, std::ostream* os) { *os << c.name; }

class SubtractElementIdentityTest : public testing::TestWithParam<IdentityCase> {};

// Adding an element and subtracting it again, in either connection, gives back
// the spectrum up to rounding.
TEST_P(SubtractElementIdentityTest, UndoesAddingTheElement)
{
    const IdentityCase& c = GetParam();
    // 15 points from 0.1 to 1e4, with 20 Ohm in series with 100 Ohm at tau 1 ms.
    const MeasuredSpectrum base = voigtSpectrum(logOmegas(0.1, 1e4, 15), 20.0, {{100.0, 1e-3}});
    for (Connection connection : {Connection::Series, Connection::Parallel}) {
        MeasuredSpectrum s = withElement(base, c.element, c.values, connection);
        subtractElement(s, c.element, c.values, connection);
        for (size_t i = 0; i < s.size(); ++i) {
            // The tolerance is 1e-9 of the base point's modulus, so points of all sizes are held
            // to the same relative precision.
            const double scale = std::hypot(base.re[i], base.negIm[i]);
            EXPECT_NEAR(s.re[i], base.re[i], 1e-9 * scale) << i;
            EXPECT_NEAR(s.negIm[i], base.negIm[i], 1e-9 * scale) << i;
        }
    }
}

// Values are listed in the element's own order; Ws and Wo share 40 and 0.3, and G has Yg 0.02 and
// Kg 5.
const IdentityCase kIdentities[] = {
    {"R", ElementKind::R, {50.0}},       {"C", ElementKind::C, {2e-5}},        {"L", ElementKind::L, {1e-4}},
    {"W", ElementKind::W, {30.0}},       {"CPE", ElementKind::P, {1e-4, 0.8}}, {"Ws", ElementKind::D, {40.0, 0.3}},
    {"Wo", ElementKind::A, {40.0, 0.3}}, {"G", ElementKind::G, {0.02, 5.0}},
};
INSTANTIATE_TEST_SUITE_P(Table, SubtractElementIdentityTest, testing::ValuesIn(kIdentities),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SubtractElement, SeriesResistanceAtTheHighFrequencyInterceptMovesTheArcToZero)
{
    // At the top of the range, ωτ ≈ 2π·1e9·1e-3 ≈ 6.3e6. The arc's real part, 100/(1 + (ωτ)²) ≈
    // 2.5e-12, is then far below the 1e-9 tolerance, so removing 35 Ohm leaves Re near 0.
    MeasuredSpectrum s = voigtSpectrum(logOmegas(1.0, 1e9, 20), 35.0, {{100.0, 1e-3}});
    subtractElement(s, ElementKind::R, std::vector<double>{35.0}, Connection::Series);
    EXPECT_NEAR(s.re.back(), 0.0, 1e-9);
    // A resistor has no imaginary part, so −Im must stay bit-identical.
    EXPECT_EQ(s.negIm, voigtSpectrum(logOmegas(1.0, 1e9, 20), 35.0, {{100.0, 1e-3}}).negIm);
}

TEST(SubtractElement, ParallelResistanceFromItselfLeavesZeroPoints)
{
    // A voigtSpectrum with no elements is a pure 100 Ohm. Removing 100 Ohm in parallel makes Y −
    // 1/R exactly 0, and each point is expected to come out as 0 + 0j, not infinite.
    MeasuredSpectrum s = voigtSpectrum(logOmegas(1.0, 100.0, 5), 100.0, {});
    subtractElement(s, ElementKind::R, std::vector<double>{100.0}, Connection::Parallel);
    for (size_t i = 0; i < s.size(); ++i) {
        EXPECT_EQ(s.re[i], 0.0);
        EXPECT_EQ(s.negIm[i], 0.0);
    }
}

TEST(SubtractElement, ConstantPhaseWithExponentOneMatchesACapacitor)
{
    const MeasuredSpectrum base = voigtSpectrum(logOmegas(1.0, 1e4, 9), 10.0, {{100.0, 1e-3}});
    MeasuredSpectrum viaCpe = base, viaC = base;
    // For n = 1, 1/(P·jω) equals a capacitor with C = P, so both subtractions must agree within
    // 1e-9.
    subtractElement(viaCpe, ElementKind::P, std::vector<double>{1e-5, 1.0}, Connection::Series);
    subtractElement(viaC, ElementKind::C, std::vector<double>{1e-5}, Connection::Series);
    for (size_t i = 0; i < base.size(); ++i) {
        EXPECT_NEAR(viaCpe.re[i], viaC.re[i], 1e-9);
        EXPECT_NEAR(viaCpe.negIm[i], viaC.negIm[i], 1e-9 * std::fabs(viaC.negIm[i]));
    }
}

TEST(SubtractElement, FiniteWarburgBeyondTheLargeArgumentLimitMatchesAWarburg)
{
    const MeasuredSpectrum base = voigtSpectrum(logOmegas(100.0, 1e4, 6), 10.0, {{100.0, 1e-3}});
    MeasuredSpectrum viaWs = base, viaW = base;
    // a = B sqrt(2 omega) > 5 at every point
    subtractElement(viaWs, ElementKind::D, std::vector<double>{25.0, 1.0}, Connection::Series);
    subtractElement(viaW, ElementKind::W, std::vector<double>{25.0}, Connection::Series);
    // EXPECT_EQ rather than NEAR: beyond the limit, Ws must give results bit-identical to W.
    EXPECT_EQ(viaWs.re, viaW.re);
    EXPECT_EQ(viaWs.negIm, viaW.negIm);
}

// An open circuit in parallel subtracts nothing; a short point stays a short.
TEST(SubtractElement, SafeLimitsInParallel)
{
    MeasuredSpectrum s = voigtSpectrum(logOmegas(1.0, 100.0, 4), 10.0, {{100.0, 1e-3}});
    // Point 2 is made a short circuit (0 + 0j).
    s.re[2] = 0.0;
    s.negIm[2] = 0.0;
    const MeasuredSpectrum before = s;
    // C = 0 has zero admittance in parallel, so nothing is removed. The zero point has zero
    // tolerance and must stay exactly 0.
    subtractElement(s, ElementKind::C, std::vector<double>{0.0}, Connection::Parallel);
    for (size_t i = 0; i < s.size(); ++i) {
        EXPECT_NEAR(s.re[i], before.re[i], 1e-12 * std::fabs(before.re[i]));
        EXPECT_NEAR(s.negIm[i], before.negIm[i], 1e-12 * std::fabs(before.negIm[i]));
    }
    // Removing a parallel 50 Ohm from a short must leave it a short.
    subtractElement(s, ElementKind::R, std::vector<double>{50.0}, Connection::Parallel);
    EXPECT_EQ(s.re[2], 0.0);
    EXPECT_EQ(s.negIm[2], 0.0);
}

struct RefusalCase {
    const char* name;
    ElementKind element;
    std::vector<double> values;
    Connection connection;
    bool zeroFrequency;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class SubtractElementRefusalTest : public testing::TestWithParam<RefusalCase> {};

// Where the element cannot be subtracted the command raises a message and the
// data are left exactly as they were, also the points before the failing one.
TEST_P(SubtractElementRefusalTest, RaisesAndLeavesTheDataUnchanged)
{
    const RefusalCase& c = GetParam();
    MeasuredSpectrum s = voigtSpectrum(logOmegas(1.0, 100.0, 5), 10.0, {{100.0, 1e-3}});
    // Zero-frequency cases put ω = 0 in the last point, so any change to earlier points would show
    // in the comparison.
    if (c.zeroFrequency) s.omega.back() = 0.0;
    const MeasuredSpectrum before = s;
    EXPECT_THROW(subtractElement(s, c.element, c.values, c.connection), Error);
    EXPECT_EQ(s.re, before.re);
    EXPECT_EQ(s.negIm, before.negIm);
}

// Each row is either a zero value where the element's impedance (series) or admittance (parallel)
// would be infinite, a zero frequency where the element is undefined, or a wrong number of values.
const RefusalCase kRefusals[] = {
    {"ZeroCapacitanceInSeries", ElementKind::C, {0.0}, Connection::Series, false},
    {"ZeroResistanceInParallel", ElementKind::R, {0.0}, Connection::Parallel, false},
    {"ZeroInductanceInParallel", ElementKind::L, {0.0}, Connection::Parallel, false},
    {"ZeroWarburgInParallel", ElementKind::W, {0.0}, Connection::Parallel, false},
    {"ZeroCpeInSeries", ElementKind::P, {0.0, 0.9}, Connection::Series, false},
    {"CapacitorAtZeroFrequency", ElementKind::C, {1e-5}, Connection::Series, true},
    {"WarburgAtZeroFrequency", ElementKind::W, {10.0}, Connection::Series, true},
    {"InductorAtZeroFrequencyInParallel", ElementKind::L, {1e-3}, Connection::Parallel, true},
    {"WsAtZeroFrequency", ElementKind::D, {10.0, 1.0}, Connection::Series, true},
    {"WrongValueCount", ElementKind::P, {1e-5}, Connection::Series, false},
};
INSTANTIATE_TEST_SUITE_P(Table, SubtractElementRefusalTest, testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SubtractableElements, DialogListInOrderWithPlaceholders)
{
    const char* names[] = {"R", "C", "L", "W", "CPE", "Ws", "Wo", "G"};
    // The dialog lists the names in this order, and looking up each name gives back its kind.
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_STREQ(subtractableElements()[i].name, names[i]);
        EXPECT_EQ(subtractableElementFromName(names[i]), subtractableElements()[i].kind);
    }
    // Placeholders give one label per value; the CPE takes two values.
    EXPECT_STREQ(subtractableElementSpec(ElementKind::A).placeholders[0], "Wor");
    EXPECT_STREQ(subtractableElementSpec(ElementKind::R).placeholders[0], "R,Ohm");
    EXPECT_EQ(subtractableElementSpec(ElementKind::P).valueCount, 2u);
    // The internal letter P is not accepted as a dialog name. U has no subtraction spec, so asking
    // for it throws.
    EXPECT_FALSE(subtractableElementFromName("P"));
    EXPECT_THROW(subtractableElementSpec(ElementKind::U), Error);
}

TEST(SubtractableElements, ValuesAreReadStrictly)
{
    const std::vector<std::string> cpe{"2e-5", "0.9"};
    EXPECT_EQ(readSubtractionValues(ElementKind::P, cpe), (std::vector<double>{2e-5, 0.9}));
    // Refused inputs: non-numeric text, too few values, and a number with a trailing space. All
    // give the same message.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"P", "n"}, {"2e-5"}, {"2e-5", "0.9 "}}) {
        try {
            readSubtractionValues(ElementKind::P, bad);
            FAIL() << "no error";
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), "Invalid numeric input");
        }
    }
}

TEST(MultiplyAndNormalise, ScaleEveryPoint)
{
    // The moduli are 200, 50 and 50, so each part is divided by 200: 30/200 = 0.15, 40/200 = 0.2
    // and −40/200 = −0.2.
    MeasuredSpectrum s{{1.0, 2.0, 3.0}, {200.0, 30.0, -40.0}, {0.0, 40.0, 30.0}};
    normaliseByMaxModulus(s);
    EXPECT_EQ(s.re, (std::vector<double>{1.0, 0.15, -0.2}));
    EXPECT_EQ(s.negIm, (std::vector<double>{0.0, 0.2, 0.15}));
    const MeasuredSpectrum once = s;
    // After one pass the largest modulus is 1, so a second pass must change nothing.
    normaliseByMaxModulus(s);
    EXPECT_EQ(s.re, once.re);
    EXPECT_EQ(s.negIm, once.negIm);
    // Only Re and −Im are scaled; ω stays.
    multiplySpectrum(s, 4.0);
    EXPECT_EQ(s.re, (std::vector<double>{4.0, 0.6, -0.8}));
    EXPECT_EQ(s.omega, (std::vector<double>{1.0, 2.0, 3.0}));
}

TEST(MultiplyAndNormalise, RefuseWithoutChangingTheData)
{
    MeasuredSpectrum zero{{1.0, 2.0}, {0.0, 0.0}, {0.0, 0.0}};
    // All moduli are zero, so there is nothing to divide by, and the call must throw.
    EXPECT_THROW(normaliseByMaxModulus(zero), Error);
    MeasuredSpectrum s{{1.0, 2.0}, {1.0, 1e300}, {1.0, 1.0}};
    // 1e300·1e10 leaves the double range. The call must throw before changing any point, including
    // the first.
    EXPECT_THROW(multiplySpectrum(s, 1e10), Error);
    EXPECT_EQ(s.re, (std::vector<double>{1.0, 1e300}));
}

// |Z| beyond about 1e154 or below 1e-154 squares out of the double range while
// the moduli and the inverses are still doubles: the results must not change sign,
// vanish or turn into a division by zero there.
struct ExtremeModulusCase {
    const char* name;
    double scale;
};

void PrintTo(const ExtremeModulusCase& c, std::ostream* os) { *os << c.name; }

class ExtremeModulusTest : public testing::TestWithParam<ExtremeModulusCase> {};

TEST_P(ExtremeModulusTest, ArithmeticKeepsTheResultOfTheScaledProblem)
{
    const double k = GetParam().scale;
    MeasuredSpectrum point{{1.0}, {1.0 * k}, {0.0}};
    // 1/(1/k − 1/(2k)) = 2k, the same answer as for k = 1, scaled.
    subtractElement(point, ElementKind::R, std::vector<double>{2.0 * k}, Connection::Parallel);
    EXPECT_DOUBLE_EQ(point.re[0], 2.0 * k);
    EXPECT_EQ(point.negIm[0], 0.0);

    MeasuredSpectrum s{{1.0, 2.0}, {3.0 * k, 0.3 * k}, {4.0 * k, 0.4 * k}};
    // The moduli are 5k and 0.5k: 3k/5k = 0.6 and 0.4k/5k = 0.08.
    normaliseByMaxModulus(s);
    EXPECT_DOUBLE_EQ(s.re[0], 0.6);
    EXPECT_DOUBLE_EQ(s.negIm[1], 0.08);
}

// Squares of 1e320 and 1e-340 lie beyond the largest double and below the smallest subnormal.
const ExtremeModulusCase kExtremeModuli[] = {{"Huge", 1e160}, {"Tiny", 1e-170}};
INSTANTIATE_TEST_SUITE_P(Table, ExtremeModulusTest, testing::ValuesIn(kExtremeModuli),
                         [](const auto& info) { return std::string(info.param.name); });

// Rs + (C parallel R): parameters in table order C1, R1, R2.
class CircuitSubtractionTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The circuit is rebuilt from its stored text, fitting mode is set, and the model is built
        // before the Result cells are filled.
        ws.circuit.replay("R*0-C-1-1*1-R-2-2*");
        ws.mode = WorkMode::Fitting;
        ws.table.toFitting();
        rebuildCircuitModel(ws);
        // Rows are one-based in table order: C1 = 10 µF, R1 = 10 Ohm, R2 = 100 Ohm. R2·C1 = 1e-3
        // s, matching the spectrum below.
        setResults({"1e-5", "10", "100"});
        ws.measured = voigtSpectrum(logOmegas(0.1, 1e5, 21), 10.0, {{100.0, 1e-3}});
    }

    void setResults(const std::vector<std::string>& texts)
    {
        for (size_t i = 0; i < texts.size(); ++i)
            ws.table.setCell(static_cast<int>(i + 1), ParameterTable::kResultColumn, texts[i]);
    }

    Workspace ws;
};

TEST_F(CircuitSubtractionTest, SeriesSubtractionOfTheCircuitFromItsOwnSpectrumLeavesZero)
{
    // The circuit matches the spectrum exactly, so series removal leaves 0 within 1e-11.
    subtractCircuit(ws, Connection::Series);
    for (size_t i = 0; i < ws.measured.size(); ++i) {
        EXPECT_NEAR(ws.measured.re[i], 0.0, 1e-11);
        EXPECT_NEAR(ws.measured.negIm[i], 0.0, 1e-11);
    }
}

TEST_F(CircuitSubtractionTest, ParallelSubtractionLeavesTheElementBesideIt)
{
    MeasuredSpectrum& s = ws.measured;
    // Adds a 500 Ohm resistor in parallel at every point through its admittance, 1/500 added to Re
    // Y. Parallel removal of the circuit must then leave 500 + 0j.
    for (size_t i = 0; i < s.size(); ++i) {
        const Impedance y = inverse({s.re[i], s.negIm[i]});
        const Impedance z = inverse({y.re + 1.0 / 500.0, y.x});
        s.re[i] = z.re;
        s.negIm[i] = z.x;
    }
    subtractCircuit(ws, Connection::Parallel);
    for (size_t i = 0; i < s.size(); ++i) {
        EXPECT_NEAR(s.re[i], 500.0, 1e-8);
        EXPECT_NEAR(s.negIm[i], 0.0, 1e-8);
    }
}

TEST_F(CircuitSubtractionTest, ANonNumericResultCellIsAParametersError)
{
    // An empty R1 cell cannot be read as a number; the call must throw "Parameters error" and
    // leave the spectrum unchanged.
    setResults({"1e-5", "", "100"});
    const MeasuredSpectrum before = ws.measured;
    try {
        subtractCircuit(ws, Connection::Series);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Parameters error");
    }
    EXPECT_EQ(ws.measured.re, before.re);
}

TEST(CircuitSubtraction, AFormulaErrorSetsTheFlagAndLeavesTheDataUnchanged)
{
    Workspace ws;
    // A single user-defined element whose real-part formula divides by zero.
    ws.circuit.replay("R*0-U-1-1*");
    ws.mode = WorkMode::Fitting;
    ws.table.toFitting();
    ws.settings.reFormula = "P1/0";
    rebuildCircuitModel(ws);
    ws.table.setCell(1, ParameterTable::kResultColumn, "10");
    ws.table.setCell(2, ParameterTable::kResultColumn, "5");
    ws.measured = voigtSpectrum(logOmegas(1.0, 100.0, 4), 10.0, {{100.0, 1e-3}});
    const MeasuredSpectrum before = ws.measured;
    // The failure must raise Error, set ws.formulaError, and leave both parts of the spectrum
    // untouched.
    EXPECT_THROW(subtractCircuit(ws, Connection::Series), Error);
    EXPECT_TRUE(ws.formulaError);
    EXPECT_EQ(ws.measured.re, before.re);
    EXPECT_EQ(ws.measured.negIm, before.negIm);
}

TEST(CircuitSubtraction, ConfirmationTextNamesTheConnection)
{
    // Compared as exact text, including the CRLF breaks and the double space.
    EXPECT_EQ(subtractCircuitConfirmation(Connection::Parallel),
              "The impedance of the assembled EEC (calculated using \r\nparameter  values listed in Results/In.Val "
              "column)\r\nwill be subtracted (assuming a parallel connection)\r\nfrom the experimental EIS spectrum");
}

}  // namespace
}  // namespace quorv
