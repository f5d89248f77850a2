// One "LevMarq" fit of the Randles circuit R*0-P-1-1*1-R-2-2*2-W-1-3* (R1 = 10, R2 = 100,
// Aw1 = 50, P1 = 2e-5, n1 = 0.85) to its 71-point spectrum from 0.01 Hz to 100 kHz with
// 1 % seeded noise, from initial values 3 times off (R1 30, R2 300, Aw1 150, P1 6e-5; n1,
// which cannot exceed 1, starts at 0.6). LevMarqFit times the minimiser alone (objective,
// Jacobians, rounds); FitModel the whole "Fit Model" with fitted spectrum, statistics and
// the parameter errors.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "evaluation/evaluator.h"
#include "fitting/circuit_objective.h"
#include "fitting/fit_driver.h"
#include "fitting/levenberg_marquardt_rounds.h"
#include "support/constants.h"
#include "text/number_format.h"
#include "workspace/workspace.h"

namespace {

using namespace quorv;

const std::vector<double> kValues = {10.0, 100.0, 50.0, 2e-5, 0.85};
const std::vector<double> kInitial = {30.0, 300.0, 150.0, 6e-5, 0.6};

void prepare(Workspace& ws)
{
    ws.mode = WorkMode::Fitting;
    ws.table.toFitting();
    ws.circuit.replay("R*0-P-1-1*1-R-2-2*2-W-1-3*");
    rebuildCircuitModel(ws);
    std::mt19937 gen(11);
    std::normal_distribution<double> normal(0.0, 1.0);
    PlainEvaluator evaluator(*ws.plan);
    const std::size_t points = 71;
    ws.measured.resize(points);
    for (std::size_t j = 0; j < points; ++j) {
        const double f = 0.01 * std::pow(1e7, static_cast<double>(j) / (points - 1));
        ws.measured.omega[j] = angularFrequency(f);
        const Impedance z = *evaluator.evaluate(kValues, ws.measured.omega[j]);
        ws.measured.re[j] = z.re * (1.0 + 0.01 * normal(gen));
        ws.measured.negIm[j] = z.x * (1.0 + 0.01 * normal(gen));
    }
    for (std::size_t i = 0; i < kInitial.size(); ++i)
        ws.table.setCell(static_cast<int>(i + 1), ParameterTable::kResultColumn, formatShort(kInitial[i]));
}

void LevMarqFit(benchmark::State& state)
{
    Workspace ws;
    prepare(ws);
    const LimitsReading limits = ws.table.readLimits();
    int iterations = 0;
    for (auto _ : state) {
        CircuitObjective objective(*ws.plan, nullptr, ws.measured, Weighting::Amplitude, {}, limits.upper,
                                   limits.lower);
        std::vector<double> x = kInitial;
        std::copy(x.begin(), x.end(), objective.current().begin());
        FitControl control;
        MinimiserRun run{objective, control, {}};
        iterations = runLevenbergMarquardt(run, x).iterations;
        benchmark::DoNotOptimize(x.data());
    }
    state.counters["iterations"] = iterations;
}
BENCHMARK(LevMarqFit)->Unit(benchmark::kMillisecond);

void FitModel(benchmark::State& state)
{
    Workspace ws;
    prepare(ws);
    for (auto _ : state) {
        state.PauseTiming();
        for (std::size_t i = 0; i < kInitial.size(); ++i)
            ws.table.setCell(static_cast<int>(i + 1), ParameterTable::kResultColumn, formatShort(kInitial[i]));
        state.ResumeTiming();
        FitControl control;
        FitRecord record;
        benchmark::DoNotOptimize(FitDriver(ws, control, record).fitModel());
    }
}
BENCHMARK(FitModel)->Unit(benchmark::kMillisecond);

}  // namespace
