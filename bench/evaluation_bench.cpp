// Cost of one impedance evaluation per frequency point: the plan evaluators on
// three library circuits, and the 4-element circuit written out by hand.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "circuit/circuit_expression.h"
#include "circuit/parameter_table.h"
#include "evaluation/evaluation_plan.h"
#include "evaluation/evaluator.h"

namespace {

using namespace quorv;

const char* const kCircuits[] = {
    "R*0-C-1-1*",
    "R*0-P-1-1*1-R-2-2*2-W-1-3*",
    "R*0-C-1-1*1-C-1-2*1-R-2-3*3-C-1-4*4-R-2-5*2-R-2-6*6-C-1-7*7-C-1-8*7-R-2-9*8-R-2-10*",
};

struct Prepared {
    EvaluationPlan plan;
    std::vector<double> parameters;
    std::vector<double> omegas;
};

Prepared prepare(const char* code)
{
    Circuit c;
    c.replay(code);
    ParameterTable table;
    table.rebuild(countKinds(c.expression()), 1);
    Prepared p{compilePlan(c.expression(), 1), table.readColumn(1).values, {}};
    for (int i = 0; i < 64; ++i) p.omegas.push_back(2 * M_PI * std::pow(10.0, -2 + 7.0 * i / 63));
    return p;
}

void BM_Plain(benchmark::State& state)
{
    Prepared p = prepare(kCircuits[state.range(0)]);
    PlainEvaluator evaluator(p.plan);
    size_t i = 0;
    for (auto _ : state) {
        auto z = evaluator.evaluate(p.parameters, p.omegas[i++ & 63]);
        benchmark::DoNotOptimize(z);
    }
    state.SetLabel(kCircuits[state.range(0)]);
}
BENCHMARK(BM_Plain)->DenseRange(0, 2);

void BM_Guarded(benchmark::State& state)
{
    Prepared p = prepare(kCircuits[state.range(0)]);
    GuardedEvaluator evaluator(p.plan);
    size_t i = 0;
    for (auto _ : state) {
        auto z = evaluator.evaluate(p.parameters, p.omegas[i++ & 63]);
        benchmark::DoNotOptimize(z);
    }
    state.SetLabel(kCircuits[state.range(0)]);
}
BENCHMARK(BM_Guarded)->DenseRange(0, 2);

// The fit's path: numbered points prepared once, as the objective does, so that
// per-point values are reused while the CPE exponent stays the same.
void BM_GuardedFitPath(benchmark::State& state)
{
    Prepared p = prepare(kCircuits[state.range(0)]);
    GuardedEvaluator evaluator(p.plan);
    std::vector<FrequencyPoint> points;
    for (size_t j = 0; j < p.omegas.size(); ++j) points.push_back(FrequencyPoint::at(p.omegas[j], j));
    evaluator.reservePoints(points.size());
    size_t i = 0;
    for (auto _ : state) {
        auto z = evaluator.evaluate(p.parameters, points[i++ & 63]);
        benchmark::DoNotOptimize(z);
    }
    state.SetLabel(kCircuits[state.range(0)]);
}
BENCHMARK(BM_GuardedFitPath)->DenseRange(0, 2);

// R1 + (CPE1 || (R2 + W1)) written out: parameters R1, R2, Aw1, P1, n1. Kept out
// of line like the evaluators, so that both pay one call per point.
[[gnu::noinline]] std::pair<double, double> handWritten(const double* p, double omega)
{
    const double r1 = p[0], r2 = p[1], aw = p[2], q = p[3], n = p[4];
    const double w = aw / std::pow(omega, 0.5);
    const double branchRe = r2 + w, branchX = w;
    const double magnitude = 1.0 / (q * std::pow(omega, n));
    const double angle = n * M_PI / 2;
    const double cpeRe = std::cos(angle) * magnitude, cpeX = std::sin(angle) * magnitude;
    const double d1 = cpeRe * cpeRe + cpeX * cpeX, d2 = branchRe * branchRe + branchX * branchX;
    const double yRe = cpeRe / d1 + branchRe / d2, yX = cpeX / d1 + branchX / d2;
    const double d = yRe * yRe + yX * yX;
    return {r1 + yRe / d, yX / d};
}

void BM_HandWritten4(benchmark::State& state)
{
    Prepared p = prepare(kCircuits[1]);
    size_t i = 0;
    for (auto _ : state) {
        auto z = handWritten(p.parameters.data(), p.omegas[i++ & 63]);
        benchmark::DoNotOptimize(z);
    }
    state.SetLabel(kCircuits[1]);
}
BENCHMARK(BM_HandWritten4);

}  // namespace
