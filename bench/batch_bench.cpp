// A series of synthetic Randles spectra (71 points from 0.01 Hz to 100 kHz, 1 % seeded
// noise on each part) written once to a temporary folder, then fitted by the series
// runner with the default fitter from the ordinary start 2-5 times off the truth,
// reading included:
//   Series/jobs:N  N threads (1 and one per core)
// Counters: fits_per_minute (wall clock), cpu_ms_per_fit (all threads' CPU time). QUORV_BATCH_FILES sets the series
// length (default 10000).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "batch/series_runner.h"
#include "files/data_writer.h"
#include "fitting_cases.h"
#include "text/number_format.h"

namespace {

using namespace quorv;

std::size_t seriesLength()
{
    const char* text = std::getenv("QUORV_BATCH_FILES");
    const long n = text ? std::atol(text) : 0;
    return n > 0 ? static_cast<std::size_t>(n) : 10000;
}

const quorv::testing::FittingCase& randles() { return quorv::testing::fittingCases().front(); }

// The series, written on first use and removed at exit.
const std::vector<SeriesFile>& seriesFiles()
{
    static const struct Series {
        std::filesystem::path folder;
        std::vector<SeriesFile> files;
        Series()
        {
            folder = std::filesystem::temp_directory_path() / ("quorv_batch_bench_" + std::to_string(::getpid()));
            std::filesystem::create_directories(folder);
            for (std::size_t k = 1; k <= seriesLength(); ++k) {
                Workspace ws;
                quorv::testing::prepare(ws, randles(), static_cast<unsigned>(k), Weighting::Amplitude);
                std::string name = std::to_string(k);
                name.insert(0, "randles");
                name += ".txt";
                const std::string path = (folder / name).string();
                std::ofstream(path, std::ios::binary) << measuredSpectrumText(ws.measured);
                files.push_back({k, path});
            }
        }
        ~Series()
        {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    } series;
    return series.files;
}

void Series(benchmark::State& state)
{
    const std::vector<SeriesFile>& files = seriesFiles();
    SeriesSettings settings;
    settings.setup.circuitCode = randles().code;
    for (double v : randles().initial) settings.setup.initial.push_back(formatShort(v));
    settings.jobs = static_cast<unsigned>(state.range(0));
    const SeriesRunner runner(settings);
    std::size_t fitted = 0, fits = 0;
    double seconds = 0.0, cpuSeconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const std::clock_t cpuStart = std::clock();  // every thread of the process
        for (const SeriesRow& row : runner.run(files)) fitted += row.fitted ? 1 : 0;
        cpuSeconds += static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        fits += files.size();
    }
    const double n = static_cast<double>(fits);
    state.counters["fits_per_minute"] = n * 60.0 / seconds;
    // On a shared machine the wall clock also counts other programs' work; the CPU
    // time per fit tells what one free core would do (60000 / ms = fits per minute).
    state.counters["cpu_ms_per_fit"] = 1000.0 * cpuSeconds / n;
    state.counters["fitted"] = static_cast<double>(fitted) / n * static_cast<double>(files.size());
}

BENCHMARK(Series)
    ->ArgName("jobs")
    ->Arg(1)
    ->Arg(static_cast<long>(std::max(1u, std::thread::hardware_concurrency())))
    ->UseRealTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace
