// The DRT of a 71-point two-RC spectrum (100 kHz to 10 mHz, 0.5 % noise) on the
// default output grid of 300 time constants: the kernel quadrature, the lambda
// search by generalised cross-validation and the non-negative solve.
#include <benchmark/benchmark.h>

#include "analyses/drt.h"
#include "test_impedance_data.h"

namespace {

using namespace quorv::testing_spectra;

void BM_Drt71PointsAutomaticLambda(benchmark::State& state)
{
    const quorv::MeasuredSpectrum s =
        withRelativeNoise(voigtSpectrum(logOmegas(1e-2, 1e5, 71), 10.0, {{100.0, 1e-3}, {200.0, 0.1}}), 0.005, 21);
    for (auto _ : state) {
        const quorv::DrtResult r = quorv::runDrt(s);
        if (r.gamma.size() != quorv::kDrtDefaultGridCount || r.peaks.size() != 2) state.SkipWithError("wrong result");
        benchmark::DoNotOptimize(r.gamma.data());
    }
}
BENCHMARK(BM_Drt71PointsAutomaticLambda)->Unit(benchmark::kMillisecond);

void BM_Drt71PointsGivenLambda(benchmark::State& state)
{
    const quorv::MeasuredSpectrum s =
        withRelativeNoise(voigtSpectrum(logOmegas(1e-2, 1e5, 71), 10.0, {{100.0, 1e-3}, {200.0, 0.1}}), 0.005, 21);
    quorv::DrtOptions options;
    options.lambda = 1e-4;
    for (auto _ : state) {
        const quorv::DrtResult r = quorv::runDrt(s, options);
        benchmark::DoNotOptimize(r.gamma.data());
    }
}
BENCHMARK(BM_Drt71PointsGivenLambda)->Unit(benchmark::kMillisecond);

}  // namespace
