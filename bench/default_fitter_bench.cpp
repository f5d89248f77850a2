// The default fitter ("LevMarq") on spectra whose answer is known: 71 points from
// 0.01 Hz to 100 kHz, 1 % seeded noise on each part, started 2-5 times off the truth.
//   Minimise/<circuit>  the minimiser alone (objective, Jacobians, rounds)
//   FitModel/<circuit>  the whole "Fit Model": table, fitted spectrum, statistics, errors
//   Recovery/<circuit>/<weighting>[/random]  100 noisy copies from the case's start or
//                       from random starts 2-5 times off; "recovered" counts the fits whose
//                       every parameter lies within 5 % of the truth
// Counters: objective evaluations per fit ("evaluations"), iterations per fit.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "fitting/circuit_objective.h"
#include "fitting/fit_driver.h"
#include "fitting/minimiser.h"
#include "counting_objective.h"
#include "fitting_cases.h"
#include "text/number_format.h"
#include "workspace/workspace.h"

namespace {

using namespace quorv;
using quorv::testing::CountingObjective;
using quorv::testing::FittingCase;

// Writes each start value as short-formatted text into the result column, with row i + 1 taking
// initial[i], so the fit starts from the table text rather than from the exact doubles.
void setInitialValues(Workspace& ws, const std::vector<double>& initial)
{
    for (std::size_t i = 0; i < initial.size(); ++i)
        ws.table.setCell(static_cast<int>(i + 1), ParameterTable::kResultColumn, formatShort(initial[i]));
}

void Minimise(benchmark::State& state, const FittingCase& c)
{
    Workspace ws;
    // The noisy spectrum (seed 11) is prepared once and shared by every iteration; only the
    // objective and the start are rebuilt inside the loop.
    quorv::testing::prepare(ws, c, 11, Weighting::Amplitude);
    const LimitsReading limits = ws.table.readLimits();
    long evaluations = 0, iterations = 0, fits = 0;
    for (auto _ : state) {
        // A new objective and counting wrapper on each iteration keep one fit's evaluations apart
        // from the next fit's.
        CircuitObjective circuit(*ws.plan, nullptr, ws.measured, Weighting::Amplitude, {}, limits.upper, limits.lower);
        CountingObjective objective(circuit);
        std::vector<double> x = c.initial;
        // The start is given twice: as the objective's current vector and as x, the vector the
        // minimiser moves.
        std::copy(x.begin(), x.end(), objective.current().begin());
        FitControl control;
        MinimiserRun run{objective, control, {}};
        iterations += findMinimiser("LevMarq")->run(run, x).iterations;
        evaluations += objective.evaluations;
        ++fits;
        benchmark::DoNotOptimize(x.data());
    }
    // The counters are per-fit means; for example, three fits of 120, 130 and 110 evaluations
    // report 120.
    state.counters["evaluations"] = static_cast<double>(evaluations) / static_cast<double>(fits);
    state.counters["iterations"] = static_cast<double>(iterations) / static_cast<double>(fits);
}

void FitModel(benchmark::State& state, const FittingCase& c)
{
    Workspace ws;
    quorv::testing::prepare(ws, c, 11, Weighting::Amplitude);
    for (auto _ : state) {
        // Restoring the start values is kept out of the timing, so each timed "Fit Model" begins
        // from the same table without paying for the reset.
        state.PauseTiming();
        setInitialValues(ws, c.initial);
        state.ResumeTiming();
        FitControl control;
        FitRecord record;
        benchmark::DoNotOptimize(FitDriver(ws, control, record).fitModel());
    }
}

void Recovery(benchmark::State& state, const FittingCase& c, Weighting mode, bool randomStarts)
{
    constexpr int kCopies = 100;
    int recovered = 0;
    for (auto _ : state) {
        recovered = 0;
        // The generator is reseeded on each iteration, so the random starts repeat the same
        // sequence from run to run.
        std::mt19937 gen(77);
        for (int copy = 0; copy < kCopies; ++copy) {
            Workspace ws;
            // Each copy gets a fresh workspace and its own noise seed, 1000 + copy, so the 100
            // spectra differ from each other but are repeatable.
            quorv::testing::prepare(ws, c, 1000 + copy, mode);
            setInitialValues(ws, randomStarts ? quorv::testing::randomStart(c, ws.table.readLimits(), gen) : c.initial);
            FitControl control;
            FitRecord record;
            // A fit that does not end Completed counts as not recovered, even if its values happen
            // to be close.
            if (FitDriver(ws, control, record).fitModel().end != FitEnd::Completed) continue;
            recovered += quorv::testing::withinFivePercent(c, record.result) ? 1 : 0;
        }
    }
    state.counters["recovered"] = recovered;
    state.counters["copies"] = kCopies;
}

const std::vector<FittingCase>& cases() { return quorv::testing::fittingCases(); }

// Registration runs during static initialisation, before the benchmark main, and produces six
// benchmarks per case: Minimise, FitModel, and four Recovery variants, for example
// "Recovery/<name>/unweighted/random".
[[maybe_unused]] const bool registered = [] {
    for (const FittingCase& c : cases()) {
        benchmark::RegisterBenchmark(("Minimise/" + std::string(c.name)).c_str(), Minimise, c)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("FitModel/" + std::string(c.name)).c_str(), FitModel, c)
            ->Unit(benchmark::kMicrosecond);
        for (Weighting mode : {Weighting::Amplitude, Weighting::Unweighted}) {
            const std::string weighting = mode == Weighting::Amplitude ? "amplitude" : "unweighted";
            for (bool randomStarts : {false, true})
                benchmark::RegisterBenchmark(
                    ("Recovery/" + std::string(c.name) + "/" + weighting + (randomStarts ? "/random" : "")).c_str(),
                    Recovery, c, mode, randomStarts)
                    ->Iterations(1)
                    ->Unit(benchmark::kMillisecond);
        }
    }
    return true;
}();

}  // namespace
