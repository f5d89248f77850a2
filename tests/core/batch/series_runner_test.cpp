/*
 * Tests SeriesRunner, which fits one circuit to each file of a series and returns one SeriesRow
 * per file. The tests check that fits on several threads match the same fits run one after another
 * byte for byte. They also check that the job count does not change the rows or their order, and
 * that unreadable or missing files get a failure row without stopping the rest. Finally, they
 * check that a setup that does not match the circuit is rejected at construction, and that a
 * cancelling poll keeps the finished rows.
 */
#include <ostream>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "batch/series_runner.h"
#include "fitting/minimiser_support.h"
#include "series_fixtures.h"

namespace quorv::testing {
namespace {

// An empty initial list is used where only construction or chainNote is tested.
FitSetup seriesSetup(const std::string& algorithm, std::vector<std::string> initial)
{
    FitSetup setup;
    setup.circuitCode = kSeriesRcCode;
    setup.settings.algorithm = algorithm;
    setup.initial = std::move(initial);
    return setup;
}

// Bit-for-bit equality of two rows: the values and statistics as bytes, the texts as they stand.
void expectSameRow(const SeriesRow& a, const SeriesRow& b)
{
    ASSERT_EQ(a.fitted, b.fitted) << a.file << ": " << a.failure << " / " << b.failure;
    ASSERT_EQ(a.values.size(), b.values.size());
    // Compares the doubles as bytes, so even a difference that == would hide, such as -0 against
    // 0, fails the test.
    EXPECT_EQ(std::memcmp(a.values.data(), b.values.data(), a.values.size() * sizeof(double)), 0) << a.file;
    EXPECT_EQ(std::memcmp(&a.statistics, &b.statistics, sizeof(FitStatistics)), 0) << a.file;
    EXPECT_EQ(a.errors, b.errors);
    EXPECT_EQ(a.iterations, b.iterations);
    EXPECT_EQ(a.warning, b.warning);
    EXPECT_EQ(a.failure, b.failure);
}

// Every algorithm, the randomised ones with a fixed seed: eight fits on eight threads at
// once give the bytes of the same eight fits one after the other.
struct AlgorithmCase {
    const char* name;
    const char* algorithm;
};

void PrintTo(const AlgorithmCase& c, std::ostream* os) { *os << c.name; }

class ConcurrentFits : public ::testing::TestWithParam<AlgorithmCase> {};

TEST_P(ConcurrentFits, EqualTheSameFitsInARow)
{
    // A 20 % drift per file makes the eight spectra differ widely.
    const std::vector<std::string> paths = writeDriftingSeries(seriesFolder(GetParam().name), 8, 0.2);
    SeriesSettings settings;
    settings.setup = seriesSetup(GetParam().algorithm, {"3e-5", "30", "30"});
    // The fixed seed lets the randomised algorithms repeat their fits exactly.
    settings.seed = 7;
    const SeriesRunner runner(settings);

    // Sized up front so each thread writes only its own slot.
    std::vector<SeriesRow> serial, concurrent(paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) serial.push_back(runner.fitFile({i + 1, paths[i]}, nullptr, {}));
    {
        std::vector<std::jthread> threads;
        for (std::size_t i = 0; i < paths.size(); ++i)
            threads.emplace_back([&, i] { concurrent[i] = runner.fitFile({i + 1, paths[i]}, nullptr, {}); });
    }
    for (std::size_t i = 0; i < paths.size(); ++i) {
        EXPECT_TRUE(serial[i].fitted) << serial[i].failure;
        expectSameRow(serial[i], concurrent[i]);
    }
}

const AlgorithmCase kAlgorithms[] = {
    {"LevMarq", "LevMarq"}, {"Simplex", "NM Simp"}, {"Powell", "Powell"},
    {"Newton", "Newton"},   {"PAM", "PAM"},         {"LBFG", "LBFG"},
};
INSTANTIATE_TEST_SUITE_P(Algorithms, ConcurrentFits, ::testing::ValuesIn(kAlgorithms),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SeriesRunner, ManyJobsGiveTheRowsOfOneJobInFileOrder)
{
    const std::vector<std::string> paths = writeDriftingSeries(seriesFolder("jobs"), 12);
    std::vector<SeriesFile> files;
    for (std::size_t i = 0; i < paths.size(); ++i) files.push_back({i + 1, paths[i]});
    SeriesSettings settings;
    settings.setup = seriesSetup("LevMarq", {"3e-5", "30", "30"});
    settings.jobs = 1;
    const std::vector<SeriesRow> one = SeriesRunner(settings).run(files);
    settings.jobs = 4;
    const std::vector<SeriesRow> four = SeriesRunner(settings).run(files);
    ASSERT_EQ(one.size(), files.size());
    ASSERT_EQ(four.size(), files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        // Rows come back in file order with the 1-based index given in SeriesFile.
        EXPECT_EQ(four[i].index, i + 1);
        EXPECT_EQ(four[i].file, paths[i]);
        expectSameRow(one[i], four[i]);
    }
}

TEST(SeriesRunner, AFailingFileHasItsRowAndTheOthersAreFitted)
{
    const std::string folder = seriesFolder("failing");
    std::vector<std::string> paths = writeDriftingSeries(folder, 4);
    writeText(folder + "/garbage.txt", "not a spectrum\n");
    paths.insert(paths.begin() + 1, folder + "/garbage.txt");
    // After both inserts, the garbage file sits at position 1 and the missing file at position 3;
    // rows 0, 2, 4 and 5 are the real spectra.
    paths.insert(paths.begin() + 3, folder + "/missing.txt");
    std::vector<SeriesFile> files;
    for (std::size_t i = 0; i < paths.size(); ++i) files.push_back({i + 1, paths[i]});
    SeriesSettings settings;
    settings.setup = seriesSetup("LevMarq", {"3e-5", "30", "30"});
    settings.jobs = 2;
    const std::vector<SeriesRow> rows = SeriesRunner(settings).run(files);
    ASSERT_EQ(rows.size(), 6u);
    for (std::size_t i : {0u, 2u, 4u, 5u}) {
        EXPECT_TRUE(rows[i].fitted) << rows[i].failure;
        EXPECT_EQ(rows[i].points, 41u);
        // values[1] is R1, the second row of the table C1, R1, R2, written as 10 Ohm by the
        // fixture.
        EXPECT_NEAR(rows[i].values[1], 10.0, 0.3);
    }
    EXPECT_FALSE(rows[1].fitted);
    // rfind from position 0 succeeds only if the failure text starts with the prefix.
    EXPECT_EQ(rows[1].failure.rfind("Invalid data file", 0), 0u) << rows[1].failure;
    EXPECT_FALSE(rows[3].fitted);
    EXPECT_NE(rows[3].failure.find("missing.txt"), std::string::npos) << rows[3].failure;
    EXPECT_TRUE(rows[3].values.empty());
}

TEST(SeriesRunner, ASetupThatDoesNotFitTheCircuitIsRefused)
{
    SeriesSettings settings;
    // Two initial values for a circuit of three parameters.
    settings.setup = seriesSetup("LevMarq", {"1", "2"});
    EXPECT_THROW(SeriesRunner{settings}, FitSetupError);
    settings.setup = seriesSetup("Gradient", {});
    EXPECT_THROW(SeriesRunner{settings}, FitSetupError);
    settings.setup = seriesSetup("LevMarq", {});
    // Fixed row 4 names a row beyond the three in the table.
    settings.setup.fixedRows = {"4"};
    EXPECT_THROW(SeriesRunner{settings}, FitSetupError);
}

TEST(SeriesRunner, CancelKeepsTheFinishedRowsAndMarksTheRest)
{
    const std::vector<std::string> paths = writeDriftingSeries(seriesFolder("cancel"), 10);
    std::vector<SeriesFile> files;
    for (std::size_t i = 0; i < paths.size(); ++i) files.push_back({i + 1, paths[i]});
    SeriesSettings settings;
    settings.setup = seriesSetup("LevMarq", {"3e-5", "30", "30"});
    settings.jobs = 1;
    // Atomic because the callbacks may run on worker threads.
    std::atomic<int> finished{0};
    SeriesCallbacks callbacks;
    // The poll asks to stop once three rows have finished. The runner then must not start another
    // fit, as the exact count of 3 checks.
    callbacks.poll = [&finished] { return finished.load() >= 3; };
    callbacks.rowDone = [&finished](const SeriesRow&) { ++finished; };
    const std::vector<SeriesRow> rows = SeriesRunner(settings).run(files, callbacks);
    ASSERT_EQ(rows.size(), 10u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(rows[i].fitted) << rows[i].failure;
    for (std::size_t i = 3; i < rows.size(); ++i) {
        EXPECT_FALSE(rows[i].fitted);
        // Rows never fitted still keep their file and carry the stop message.
        EXPECT_EQ(rows[i].failure, kFittingStoppedMessage);
        EXPECT_EQ(rows[i].file, paths[i]);
    }
    EXPECT_EQ(finished.load(), 3);
}

TEST(SeriesRunner, SaysWhenAChainIsSplitIntoBlocks)
{
    SeriesSettings settings;
    settings.setup = seriesSetup("LevMarq", {});
    settings.chain = true;
    settings.jobs = 1;
    // A single job keeps the whole chain in one piece, so there is nothing to note.
    EXPECT_FALSE(SeriesRunner(settings).chainNote(20));
    settings.jobs = 4;
    // With four jobs, 20 files are split into several chains, and the note is given.
    EXPECT_TRUE(SeriesRunner(settings).chainNote(20));
    EXPECT_FALSE(SeriesRunner(settings).chainNote(1));
    settings.chain = false;
    EXPECT_FALSE(SeriesRunner(settings).chainNote(20));
}

}  // namespace
}  // namespace quorv::testing
