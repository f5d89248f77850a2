/*
 * Checks that readDataFile loads spectra written by other programs from the shared peer folder. A
 * table gives, for each file, the layout it should be detected as, whether it loads, and, if it
 * does, its point count and its first and last frequency and impedance values. The PeerFolder
 * fixture skips every test when the folder itself is missing; with the folder present, a missing
 * file fails. Two further tests check the note given for a file shorter than its announced count,
 * and that readDfrFile on the Version8 file matches the headed-columns file of the same spectrum.
 */
#include <ostream>
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <string>

#include "files/data_reader.h"
#include "files/text_file.h"
#include "support/constants.h"

namespace quorv {
namespace {

std::string peerPath(const std::string& name) { return std::string(QUORV_PEERS_DIR) + "/" + name; }

// The peer files live beside the checkout, not in it: a clone on its own skips
// these tests, while a file missing from a present folder fails.
class PeerFolder : public testing::Test {
protected:
    // GTEST_SKIP in SetUp stops the test body from running, so PeerFile and PeerFiles inherit the
    // skip without checking again.
    void SetUp() override
    {
        if (!std::filesystem::is_directory(QUORV_PEERS_DIR))
            GTEST_SKIP() << "the peer data folder " << QUORV_PEERS_DIR
                         << " is absent (it is shared beside the checkout as ../shared/data/peers)";
    }
};

// Spectra written by real instruments and other programs, from the shared peer data.
// Expected values are copied from the files' first and last rows.
struct PeerCase {
    const char* file;
    DataLayout layout;
    // When false, the test stops after checking layout and ok, so those rows leave the count and
    // value fields at zero.
    bool loads;
    size_t points;
    // Compared with EXPECT_DOUBLE_EQ, so these must match the parsed values to within a few ulps.
    // The first point is the file's first row, which here is the highest frequency, e.g. 5e4 Hz
    // first and 1.0 Hz last.
    double firstHertz, firstRe, firstNegIm;
    double lastHertz;
};

// Lets gtest print a failing case by its file name instead of dumping the struct's bytes.
void PrintTo(const PeerCase& c, std::ostream* os) { *os << c.file; }

class PeerFile : public PeerFolder, public testing::WithParamInterface<PeerCase> {};

TEST_P(PeerFile, LoadsAsItsLayoutSays)
{
    const PeerCase& c = GetParam();
    // ASSERT rather than skip: once the folder exists, a file missing from it counts as a failure.
    ASSERT_TRUE(fileExists(peerPath(c.file))) << c.file;
    DataReadResult r = readDataFile(peerPath(c.file));
    EXPECT_EQ(r.layout, c.layout);
    // r.failure is streamed so that a wrongly rejected file shows the reader's reason.
    ASSERT_EQ(r.ok, c.loads) << r.failure;
    if (!c.loads) return;
    const MeasuredSpectrum& s = r.spectrum;
    ASSERT_EQ(s.size(), c.points);
    // omega holds angular frequency; hertzFrequency converts it back so the expected values can
    // stay as the files write them.
    EXPECT_DOUBLE_EQ(hertzFrequency(s.omega.front()), c.firstHertz);
    EXPECT_DOUBLE_EQ(s.re.front(), c.firstRe);
    EXPECT_DOUBLE_EQ(s.negIm.front(), c.firstNegIm);
    EXPECT_DOUBLE_EQ(hertzFrequency(s.omega.back()), c.lastHertz);
}

const PeerCase kPeerCases[] = {
    {"impedancepy_Circuit1_EIS_1.z", DataLayout::Zplot2Ascii, true, 48, 5e4, 29.036, -0.63662, 1.0},
    // 56 points announced, 21 rows present: the 21 are loaded.
    {"impedancepy_exampleDataZPlot.z", DataLayout::Zplot2Ascii, true, 21, 3e5, 147.77, 11.335, 3000.0},
    {"impedancepy_exampleDataGamry.DTA", DataLayout::Explain, true, 72, 200015.6, 825.8584, 1367.239, 0.0158898},
    {"impedancepy_exampleDataGamryABORT.DTA", DataLayout::Explain, true, 72, 200015.6, 825.8584, 1367.239, 0.0158898},
    {"pyimpspec_data.dfr", DataLayout::Version8, true, 29, 10000.0, 109.00918219439028, 26.55567987651522, 1.0},
    {"pyimpspec_data-space.csv", DataLayout::HeadedColumns, true, 29, 10000.0, 109.00918219439028, 26.55567987651522,
     1.0},
    {"pyimpspec_drift-corrected-data.dta", DataLayout::Explain, false, 0, 0, 0, 0, 0},
    {"pyimpspec_data.z", DataLayout::Zplot2Ascii, false, 0, 0, 0, 0, 0},
    {"impedancepy_exampleData.csv", DataLayout::SpectrumFile, false, 0, 0, 0, 0, 0},
};
// Test names may hold only letters, digits and underscores, so every other character becomes '_':
// "a-b.z" gives "a_b_z".
INSTANTIATE_TEST_SUITE_P(Peers, PeerFile, testing::ValuesIn(kPeerCases), [](const auto& info) {
    std::string name = info.param.file;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

using PeerFiles = PeerFolder;

TEST_F(PeerFiles, TruncatedZplotLoadsTheRowsItHoldsAndSaysSo)
{
    DataReadResult r = readDataFile(peerPath("impedancepy_exampleDataZPlot.z"));
    ASSERT_TRUE(r.ok) << r.failure;
    ASSERT_EQ(r.spectrum.size(), 21u);
    // Index 20 is the last of the 21 rows actually present.
    EXPECT_DOUBLE_EQ(hertzFrequency(r.spectrum.omega[20]), 3000.0);
    EXPECT_DOUBLE_EQ(r.spectrum.re[20], 613.68);
    EXPECT_DOUBLE_EQ(r.spectrum.negIm[20], 137.13);
    // The note is built from the loaded and the announced counts, 21 of 56.
    EXPECT_EQ(r.note, shortFileNote(21, 56));
}

// The same synthetic spectrum in two layouts reads to the same numbers.
TEST_F(PeerFiles, Version8AndHeadedColumnsAgree)
{
    // readDfrFile is called directly, so this comparison does not depend on layout detection.
    DataReadResult dfr = readDfrFile(peerPath("pyimpspec_data.dfr"));
    DataReadResult columns = readDataFile(peerPath("pyimpspec_data-space.csv"));
    ASSERT_TRUE(dfr.ok) << dfr.failure;
    ASSERT_TRUE(columns.ok) << columns.failure;
    ASSERT_EQ(dfr.spectrum.size(), columns.spectrum.size());
    for (size_t i = 0; i < dfr.spectrum.size(); ++i) {
        // Frequencies run from 1 to 1e4 Hz and are compared relative to their size; the impedance
        // parts use an absolute 1e-9.
        EXPECT_NEAR(dfr.spectrum.omega[i], columns.spectrum.omega[i], 1e-12 * dfr.spectrum.omega[i]);
        EXPECT_NEAR(dfr.spectrum.re[i], columns.spectrum.re[i], 1e-9);
        EXPECT_NEAR(dfr.spectrum.negIm[i], columns.spectrum.negIm[i], 1e-9);
    }
}

}  // namespace
}  // namespace quorv
