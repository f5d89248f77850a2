// Each scalar minimiser on the fit of the Levenberg-Marquardt benchmark: the circuit
// "R*0-P-1-1*1-R-2-2*2-W-1-3*" (R1 + (CPE1 || (R2 + W1))) against its own 71-point
// spectrum from 0.01 Hz to 100 kHz, amplitude weighting, started three times off (the
// simplex, which ignores the start, from random points within the limits: once the
// catalogue's, once a decade either side of the values), fixed seed. Counters: the
// objective evaluations of one fit, log10 of the largest relative error of the result,
// the minimiser's count, and log10 of the reduced amplitude sum at the result.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "evaluation/evaluator.h"
#include "fitting/circuit_objective.h"
#include "fitting/minimiser.h"
#include "counting_objective.h"
#include "support/constants.h"
#include "workspace/workspace.h"

namespace {

using namespace quorv;
using quorv::testing::CountingObjective;

const char* const kCode = "R*0-P-1-1*1-R-2-2*2-W-1-3*";
const std::vector<double> kValues{10, 100, 50, 2e-5, 0.85};   // rows R1, R2, Aw1, P1, n1
const std::vector<double> kInitial{30, 300, 150, 6e-5, 0.6};  // three times off (n within [0, 1])

struct BenchCase {
    const char* algorithm;
    bool decadeLimits;  // limits a decade either side of the values instead of the catalogue's
};
const BenchCase kCases[] = {{"NM Simp", false}, {"NM Simp", true}, {"Powell", false}, {"Newton", false},
                            {"PAM", false},     {"LBFG", false},   {"LevMarq", false}};

struct Problem {
    Workspace ws;
    std::vector<double> upper, lower;
};

Problem makeProblem(bool decadeLimits)
{
    Problem p;
    p.ws.mode = WorkMode::Fitting;
    p.ws.table.toFitting();
    p.ws.circuit.replay(kCode);
    rebuildCircuitModel(p.ws);
    const LimitsReading limits = p.ws.table.readLimits();
    p.upper = limits.upper;
    p.lower = limits.lower;
    if (decadeLimits) {
        for (std::size_t i = 0; i < kValues.size(); ++i) {
            p.upper[i] = 10.0 * kValues[i];
            p.lower[i] = kValues[i] / 10.0;
        }
        p.upper[4] = 1.0;  // the CPE exponent
    }
    PlainEvaluator evaluator(*p.ws.plan);
    MeasuredSpectrum& m = p.ws.measured;
    m.resize(71);
    for (std::size_t j = 0; j < 71; ++j) {
        m.omega[j] = angularFrequency(0.01 * std::pow(1e7, static_cast<double>(j) / 70.0));
        const Impedance z = *evaluator.evaluate(kValues, m.omega[j]);
        m.re[j] = z.re;
        m.negIm[j] = z.x;
    }
    return p;
}

void BM_Minimiser(benchmark::State& state)
{
    const BenchCase& c = kCases[state.range(0)];
    const char* algorithm = c.algorithm;
    Problem p = makeProblem(c.decadeLimits);
    const MinimiserEntry* entry = findMinimiser(algorithm);
    MinimiserSettings settings;
    settings.iterationLimit = std::string(algorithm) == "Powell" ? 300 : 10000;
    settings.seed = 17;
    MinimiserResult result;
    std::vector<double> x;
    long evaluations = 0;
    double sum = 0.0;
    for (auto _ : state) {
        CircuitObjective inner(*p.ws.plan, nullptr, p.ws.measured, Weighting::Amplitude, {}, p.upper, p.lower);
        CountingObjective objective(inner);
        FitControl control;
        x = kInitial;
        std::copy(x.begin(), x.end(), objective.current().begin());
        MinimiserRun run{objective, control, settings};
        result = entry->run(run, x);
        evaluations = objective.evaluations;
        std::copy(x.begin(), x.end(), inner.current().begin());
        inner.evaluate(VectorSelector::Current, sum);
    }
    double worst = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) worst = std::max(worst, std::fabs(x[i] - kValues[i]) / kValues[i]);
    state.counters["evaluations"] = static_cast<double>(evaluations);
    state.counters["log10_max_rel_error"] = std::log10(worst);
    state.counters["iterations"] = result.iterations;
    state.counters["log10_reduced_sum"] = std::log10(sum / static_cast<double>(71 - kValues.size()));
    state.SetLabel(std::string(algorithm) + (c.decadeLimits ? ", limits a decade around the values" : ""));
}
BENCHMARK(BM_Minimiser)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

}  // namespace
