// Loading a spectrum file of 1,000,000 points in the spectrum-file layout, written
// by the benchmark itself with the program's own writer.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "files/data_reader.h"
#include "files/data_writer.h"
#include "files/text_file.h"
#include "support/constants.h"

namespace {

constexpr std::size_t kPoints = 1000000;

std::string millionPointText()
{
    quorv::MeasuredSpectrum s;
    s.resize(kPoints);
    for (std::size_t i = 0; i < kPoints; ++i) {
        double f = std::pow(10.0, 5.0 - 7.0 * static_cast<double>(i) / kPoints);
        s.omega[i] = quorv::angularFrequency(f);
        s.re[i] = 100.0 + 1000.0 / (1.0 + f);
        s.negIm[i] = 500.0 * f / (1.0 + f * f);
    }
    return quorv::measuredSpectrumText(s);
}

// From disk, as "Open Data File" reads it.
void BM_LoadMillionPointFile(benchmark::State& state)
{
    std::string path = (std::filesystem::temp_directory_path() / "quorv_bench_million_points.txt").string();
    quorv::writeTextFile(path, millionPointText());
    for (auto _ : state) {
        quorv::DataReadResult r = quorv::readDataFile(path);
        if (!r.ok || r.spectrum.size() != kPoints) state.SkipWithError("the file did not load");
        benchmark::DoNotOptimize(r.spectrum.omega.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kPoints));
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadMillionPointFile)->Unit(benchmark::kMillisecond);

// The text already in memory: the readers' own share.
void BM_ReadMillionPointText(benchmark::State& state)
{
    std::string text = millionPointText();
    for (auto _ : state) {
        quorv::DataReadResult r = quorv::readDataText(text);
        if (!r.ok) state.SkipWithError("the text did not load");
        benchmark::DoNotOptimize(r.spectrum.omega.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kPoints));
}
BENCHMARK(BM_ReadMillionPointText)->Unit(benchmark::kMillisecond);

}  // namespace
