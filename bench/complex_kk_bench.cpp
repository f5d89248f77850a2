// The complex Kramers-Kronig test of a 71-point spectrum with its whole search for M,
// beside the separate-fits test at ratio 0.5 (M = 36) on the same spectrum.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "analyses/complex_kk.h"
#include "analyses/linear_kk.h"
#include "support/constants.h"
#include "workspace/impedance_data.h"

namespace {

// A series resistance and two arcs with 1 % noise, 100 kHz down to 10 mHz.
quorv::MeasuredSpectrum noisyTwoArcs()
{
    constexpr std::size_t points = 71;
    std::mt19937 gen(3);
    std::normal_distribution<double> normal(0.0, 1.0);
    quorv::MeasuredSpectrum s;
    s.resize(points);
    for (std::size_t i = 0; i < points; ++i) {
        const double w = quorv::angularFrequency(std::pow(10.0, 5.0 - 7.0 * static_cast<double>(i) / (points - 1)));
        const double x1 = w * 1e-4, x2 = w * 0.05;
        s.omega[i] = w;
        s.re[i] = 20.0 + 100.0 / (1.0 + x1 * x1) + 400.0 / (1.0 + x2 * x2);
        s.negIm[i] = 100.0 * x1 / (1.0 + x1 * x1) + 400.0 * x2 / (1.0 + x2 * x2);
        const double modulus = std::hypot(s.re[i], s.negIm[i]);
        s.re[i] += 0.01 * modulus * normal(gen);
        s.negIm[i] += 0.01 * modulus * normal(gen);
    }
    return s;
}

void ComplexKkWithMSearch(benchmark::State& state)
{
    const quorv::MeasuredSpectrum s = noisyTwoArcs();
    int m = 0;
    for (auto _ : state) {
        const quorv::ComplexKkResult r = quorv::runComplexKk(s);
        m = r.elements;
        benchmark::DoNotOptimize(r.deltaRe.data());
    }
    state.counters["M"] = m;
}
BENCHMARK(ComplexKkWithMSearch)->Unit(benchmark::kMillisecond);

void SeparateFitsRatioHalf(benchmark::State& state)
{
    const quorv::MeasuredSpectrum s = noisyTwoArcs();
    for (auto _ : state) {
        const quorv::LinearKkResult r = quorv::runLinearKk(s, quorv::ExactDecimal::of("0.5"));
        benchmark::DoNotOptimize(r.deltaRe.data());
    }
}
BENCHMARK(SeparateFitsRatioHalf)->Unit(benchmark::kMillisecond);

}  // namespace
