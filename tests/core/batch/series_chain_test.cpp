#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "batch/series_runner.h"
#include "series_fixtures.h"

namespace quorv::testing {
namespace {

std::vector<SeriesRow> fitSeries(const std::vector<std::string>& paths, bool chain)
{
    std::vector<SeriesFile> files;
    for (std::size_t i = 0; i < paths.size(); ++i) files.push_back({i + 1, paths[i]});
    SeriesSettings settings;
    settings.setup.circuitCode = kSeriesRcCode;
    settings.setup.initial = {"1e-7", "1000", "1000"};  // two decades off in every parameter
    settings.chain = chain;
    settings.jobs = 1;
    return SeriesRunner(settings).run(files);
}

// The default fitter reaches the right answer from this poor start on every file even
// without help, so what a chain along a slowly drifting series gains is work: every fit
// after the first starts next to its answer. Both runs must land on the drifting R2
// (1 % per file) within the noise, and the chain must need well under the iterations.
TEST(SeriesChain, StartsEachFitNearItsAnswerAlongADriftingSeries)
{
    const std::vector<std::string> paths = writeDriftingSeries(seriesFolder("chain"), 20, 0.01);
    const std::vector<SeriesRow> independent = fitSeries(paths, false);
    const std::vector<SeriesRow> chained = fitSeries(paths, true);
    ASSERT_EQ(chained.size(), 20u);
    int independentIterations = 0, chainedIterations = 0;
    double r2 = 100.0;
    for (std::size_t i = 0; i < paths.size(); ++i, r2 *= 1.01) {
        for (const SeriesRow* row : {&independent[i], &chained[i]}) {
            ASSERT_TRUE(row->fitted) << row->failure;
            EXPECT_NEAR(row->values[2], r2, 0.02 * r2) << "file " << i + 1;
        }
        independentIterations += independent[i].iterations;
        chainedIterations += chained[i].iterations;
        if (i > 0) {
            EXPECT_LT(chained[i].iterations, independent[i].iterations) << "file " << i + 1;
        }
    }
    EXPECT_EQ(chained[0].iterations, independent[0].iterations);
    EXPECT_LT(chainedIterations * 2, independentIterations);
}

// With two threads each half of the series is its own chain: the first file of the
// second half starts from the initial values again, as its independent fit does.
TEST(SeriesChain, RestartsAtEachBlockWithSeveralThreads)
{
    const std::vector<std::string> paths = writeDriftingSeries(seriesFolder("blocks"), 8, 0.01);
    std::vector<SeriesFile> files;
    for (std::size_t i = 0; i < paths.size(); ++i) files.push_back({i + 1, paths[i]});
    SeriesSettings settings;
    settings.setup.circuitCode = kSeriesRcCode;
    settings.setup.initial = {"1e-7", "1000", "1000"};
    settings.chain = true;
    settings.jobs = 2;
    const std::vector<SeriesRow> blocks = SeriesRunner(settings).run(files);
    const std::vector<SeriesRow> independent = fitSeries(paths, false);
    EXPECT_EQ(blocks[0].iterations, independent[0].iterations);
    EXPECT_EQ(blocks[4].iterations, independent[4].iterations);
    EXPECT_EQ(blocks[4].values, independent[4].values);
    EXPECT_LT(blocks[5].iterations, independent[5].iterations);
}

}  // namespace
}  // namespace quorv::testing
