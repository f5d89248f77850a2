// One evaluation of a user-defined element formula: the compiled replay that the
// evaluators use, and the rewriting evaluation it replays, for a power law and
// for a formula of about ten operations with three function calls.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "formula/compiled_formula.h"
#include "formula/formula_engine.h"
#include "formula/formula_translate.h"
#include "formula/user_element.h"

namespace {

const char* const kPowerLaw = "P1*w^P2";
const char* const kTenOperations = "P1+P2*cos(P4*pi/2)/(1+(w*P3)^P4)+exp(-w*P3)*P1-ln(w)/P2";
const std::vector<double> kParameters{2.0, 0.5, 1e-3, 0.8};

void compiled(benchmark::State& state, const char* formula)
{
    const quorv::CompiledFormula f(quorv::translateFormula(formula));
    double w = 100.0;
    for (auto _ : state) {
        quorv::FormulaResult r = f.evaluate(kParameters, w);
        benchmark::DoNotOptimize(r);
    }
}

void rewriting(benchmark::State& state, const char* formula)
{
    const std::string translated = quorv::translateFormula(formula);
    quorv::FormulaEngine engine;
    engine.setParameters(kParameters);
    engine.setFrequency(100.0);
    for (auto _ : state) {
        quorv::FormulaResult r = engine.evaluateFormula(translated);
        benchmark::DoNotOptimize(r);
    }
}

void compile(benchmark::State& state, const char* formula)
{
    const std::string translated = quorv::translateFormula(formula);
    for (auto _ : state) {
        quorv::CompiledFormula f(translated);
        benchmark::DoNotOptimize(f);
    }
}

// Both formulas of an element, as the evaluators call it per frequency.
void element(benchmark::State& state)
{
    const quorv::UserElement u(kTenOperations, kPowerLaw);
    double re = 0, negIm = 0;
    for (auto _ : state) {
        bool ok = u.evaluate(kParameters.data(), kParameters.size(), 100.0, re, negIm);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(re);
    }
}

BENCHMARK_CAPTURE(compiled, PowerLaw, kPowerLaw);
BENCHMARK_CAPTURE(compiled, TenOperations, kTenOperations);
BENCHMARK_CAPTURE(rewriting, PowerLaw, kPowerLaw);
BENCHMARK_CAPTURE(rewriting, TenOperations, kTenOperations);
BENCHMARK_CAPTURE(compile, TenOperations, kTenOperations);
BENCHMARK(element);

}  // namespace
