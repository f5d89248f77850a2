#pragma once

#include <cmath>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "evaluation/evaluator.h"
#include "support/constants.h"
#include "workspace/workspace.h"

namespace quorv::testing {

// A workspace in Fitting mode holding the circuit of a code with its default table.
inline void buildFittingCircuit(Workspace& ws, const std::string& code)
{
    ws.mode = WorkMode::Fitting;
    ws.table.toFitting();
    ws.circuit.replay(code);
    rebuildCircuitModel(ws);
}

// Writes texts into one column of rows 1 ... P.
inline void setColumn(Workspace& ws, int column, const std::vector<std::string>& texts)
{
    for (std::size_t i = 0; i < texts.size(); ++i) ws.table.setCell(static_cast<int>(i + 1), column, texts[i]);
}

inline void setColumn(Workspace& ws, int column, const std::vector<double>& values)
{
    std::vector<std::string> texts;
    for (double v : values) texts.push_back(std::to_string(v));
    setColumn(ws, column, texts);
}

// The circuit's spectrum for the values at `points` frequencies spaced logarithmically
// from fmin to fmax (Hz), each part multiplied by 1 + noise * a standard normal deviate
// from a generator with the given seed (noise 0: exact).
inline MeasuredSpectrum syntheticSpectrum(const EvaluationPlan& plan, const std::vector<double>& values, double fmin,
                                          double fmax, std::size_t points, double noise = 0.0, unsigned seed = 1)
{
    std::mt19937 gen(seed);
    std::normal_distribution<double> normal(0.0, 1.0);
    PlainEvaluator evaluator(plan);
    MeasuredSpectrum m;
    m.resize(points);
    for (std::size_t j = 0; j < points; ++j) {
        const double t = points > 1 ? static_cast<double>(j) / static_cast<double>(points - 1) : 0.0;
        const double f = fmin * std::pow(fmax / fmin, t);
        m.omega[j] = angularFrequency(f);
        const Impedance z = *evaluator.evaluate(values, m.omega[j]);
        m.re[j] = z.re * (1.0 + noise * normal(gen));
        m.negIm[j] = z.x * (1.0 + noise * normal(gen));
    }
    return m;
}

}  // namespace quorv::testing
