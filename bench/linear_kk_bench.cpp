// The linear Kramers-Kronig test of a 1000-point spectrum at ratio 1: two SVD
// least-squares solutions of 1000 x 1000 systems.
#include <benchmark/benchmark.h>

#include <cmath>

#include "analyses/linear_kk.h"
#include "workspace/impedance_data.h"

namespace {

constexpr std::size_t kPoints = 1000;

// A series resistance and two arcs with a little ripple, from 100 kHz down to 10 mHz.
quorv::MeasuredSpectrum twoArcSpectrum()
{
    quorv::MeasuredSpectrum s;
    s.resize(kPoints);
    for (std::size_t i = 0; i < kPoints; ++i) {
        const double w = 2.0 * 3.141592653589793 * std::pow(10.0, 5.0 - 7.0 * static_cast<double>(i) / (kPoints - 1));
        const double x1 = w * 1e-4, x2 = w * 0.3;
        s.omega[i] = w;
        s.re[i] = 15.0 + 200.0 / (1.0 + x1 * x1) + 800.0 / (1.0 + x2 * x2) + 0.01 * std::sin(0.37 * i);
        s.negIm[i] = 200.0 * x1 / (1.0 + x1 * x1) + 800.0 * x2 / (1.0 + x2 * x2);
    }
    return s;
}

void BM_LinearKk1000PointsRatio1(benchmark::State& state)
{
    const quorv::MeasuredSpectrum s = twoArcSpectrum();
    for (auto _ : state) {
        quorv::LinearKkResult r = quorv::runLinearKk(s, quorv::ExactDecimal::of("1"));
        if (r.deltaRe.size() != kPoints) state.SkipWithError("no residuals");
        benchmark::DoNotOptimize(r.deltaRe.data());
    }
}
BENCHMARK(BM_LinearKk1000PointsRatio1)->Unit(benchmark::kMillisecond);

}  // namespace
