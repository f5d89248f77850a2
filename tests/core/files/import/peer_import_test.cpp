#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "files/import/importers.h"
#include "files/text_file.h"
#include "support/constants.h"

namespace quorv {
namespace {

std::string peerPath(const std::string& name) { return std::string(QUORV_PEERS_DIR) + "/" + name; }

// The files that real instruments and other programs wrote, kept in the shared
// peer data beside the checkout. Point counts and frequency ranges are those of
// the folder's README; the first point is copied from each file's first row.
struct PeerCase {
    const char* file;
    const char* format;
    size_t points;
    double lowHertz, highHertz;
    double firstRe, firstNegIm;
};

class ImportsPeerFile : public testing::TestWithParam<PeerCase> {};

TEST_P(ImportsPeerFile, WithItsPointCountAndFrequencyRange)
{
    const PeerCase& c = GetParam();
    if (!fileExists(peerPath(c.file))) GTEST_SKIP() << "peer data file absent: " << peerPath(c.file);
    ImportedSpectrum r = importSpectrumFile(peerPath(c.file));
    EXPECT_EQ(r.format, c.format);
    const MeasuredSpectrum& s = r.spectrum;
    ASSERT_EQ(s.size(), c.points);
    auto [low, high] = std::minmax_element(s.omega.begin(), s.omega.end());
    EXPECT_DOUBLE_EQ(hertzFrequency(*low), c.lowHertz);
    EXPECT_DOUBLE_EQ(hertzFrequency(*high), c.highHertz);
    EXPECT_DOUBLE_EQ(s.re.front(), c.firstRe);
    EXPECT_DOUBLE_EQ(s.negIm.front(), c.firstNegIm);
}

const PeerCase kPeerCases[] = {
    {"impedancepy_Circuit1_EIS_1.z", "ZPlot .z", 48, 1, 5e4, 29.036, -0.63662},
    {"impedancepy_Circuit2_EIS_1.z", "ZPlot .z", 56, 1, 3e5, 147.77, 11.335},
    {"impedancepy_Circuit3_EIS_1.z", "ZPlot .z", 53, 1, 1.5e5, 1493.7, -10.377},
    // "Data Points: 56" but the file was cut after 21 rows: those are the spectrum.
    {"impedancepy_exampleDataZPlot.z", "ZPlot .z", 21, 3000, 3e5, 147.77, 11.335},
    {"impedancepy_exampleDataGamry.DTA", "Gamry .DTA", 72, 0.0158898, 200015.6, 825.8584, 1367.239},
    {"impedancepy_exampleDataGamryABORT.DTA", "Gamry .DTA", 72, 0.0158898, 200015.6, 825.8584, 1367.239},
    // Decimal commas, CR LF; the drift-corrected columns equal the raw ones in row 1.
    {"pyimpspec_drift-corrected-data.dta", "Gamry .DTA", 55, 0.1001603, 100078.1, 691.6887, 148.9397},
    {"impedancepy_exampleData.csv", "delimited text", 66, 0.0031623, 10000, 0.04949989776405060160,
     0.02043869854441892481},
    {"pyimpspec_data-mpt", "EC-Lab .mpt", 29, 1, 1e4, 109.00918, 26.55568},
    {"pyimpspec_data-space.csv", "delimited text", 29, 1, 1e4, 109.00918219439028, 26.55567987651522},
    {"pyimpspec_data.z", "ZPlot .z", 29, 1, 1e4, 109.0092, 26.55568},
    {"pyimpspec_data.dfr", "Autolab .dfr (VERSION8.0)", 29, 1, 1e4, 109.00918219439028, 26.55567987651522},
};
INSTANTIATE_TEST_SUITE_P(Peers, ImportsPeerFile, testing::ValuesIn(kPeerCases), [](const auto& info) {
    std::string name = info.param.file;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

// The EC-Lab export holds -Z'' and the Gamry file Z'': read through the importers
// both give the same spectrum as the headed-columns file of the same circuit.
TEST(ImportedPeerFiles, SignConventionsAgree)
{
    for (const char* name : {"pyimpspec_data-mpt", "pyimpspec_data.z", "pyimpspec_data-space.csv"})
        if (!fileExists(peerPath(name))) GTEST_SKIP() << "peer data file absent: " << peerPath(name);
    MeasuredSpectrum reference = importSpectrumFile(peerPath("pyimpspec_data-space.csv")).spectrum;
    for (const char* name : {"pyimpspec_data-mpt", "pyimpspec_data.z"}) {
        MeasuredSpectrum s = importSpectrumFile(peerPath(name)).spectrum;
        ASSERT_EQ(s.size(), reference.size()) << name;
        for (size_t i = 0; i < s.size(); ++i) {
            // Seven or eight written digits in these two files.
            EXPECT_NEAR(s.re[i], reference.re[i], 1e-6 * reference.re[i]) << name << " point " << i;
            EXPECT_NEAR(s.negIm[i], reference.negIm[i], 1e-6 * reference.negIm[i]) << name << " point " << i;
        }
    }
}

}  // namespace
}  // namespace quorv
