// The linear Kramers-Kronig test of spectra of 71, 1000 and 4000 points at the
// ratios 0.5 and 1: two truncated-SVD least-squares solutions of N x M systems,
// M = N * ratio. Counter "MB" is the size of the design array the solver works in.
#include <benchmark/benchmark.h>

#include <cmath>

#include "analyses/linear_kk.h"
#include "workspace/impedance_data.h"

namespace {

// A series resistance and two arcs with a little ripple, from 100 kHz down to 10 mHz.
quorv::MeasuredSpectrum twoArcSpectrum(std::size_t points)
{
    quorv::MeasuredSpectrum s;
    s.resize(points);
    for (std::size_t i = 0; i < points; ++i) {
        const double w = 2.0 * 3.141592653589793 *
                         std::pow(10.0, 5.0 - 7.0 * static_cast<double>(i) / static_cast<double>(points - 1));
        const double x1 = w * 1e-4, x2 = w * 0.3;
        s.omega[i] = w;
        s.re[i] =
            15.0 + 200.0 / (1.0 + x1 * x1) + 800.0 / (1.0 + x2 * x2) + 0.01 * std::sin(0.37 * static_cast<double>(i));
        s.negIm[i] = 200.0 * x1 / (1.0 + x1 * x1) + 800.0 * x2 / (1.0 + x2 * x2);
    }
    return s;
}

void LinearKk(benchmark::State& state, const char* ratioText)
{
    const auto points = static_cast<std::size_t>(state.range(0));
    const quorv::MeasuredSpectrum s = twoArcSpectrum(points);
    const quorv::ExactDecimal ratio = quorv::ExactDecimal::of(ratioText);
    for (auto _ : state) {
        quorv::LinearKkResult r = quorv::runLinearKk(s, ratio);
        if (r.deltaRe.size() != points) state.SkipWithError("no residuals");
        benchmark::DoNotOptimize(r.deltaRe.data());
    }
    const double m = static_cast<double>(quorv::linearKkTimeConstantCount(points, ratio));
    state.counters["MB"] = static_cast<double>(points) * (m + 1.0) * 8.0 / 1e6;
}

BENCHMARK_CAPTURE(LinearKk, ratio_half, "0.5")->Arg(71)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LinearKk, ratio_one, "1")->Arg(71)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace
