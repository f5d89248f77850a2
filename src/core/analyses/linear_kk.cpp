#include "analyses/linear_kk.h"

#include <cmath>
#include <cstdio>

#include "analyses/analysis_input.h"
#include "analyses/design_array.h"
#include "analyses/save_data.h"
#include "analyses/svd_least_squares.h"
#include "support/constants.h"
#include "support/error.h"
#include "support/memory_budget.h"

namespace quorv {
namespace {

// x_ik = omega_i / omega_k = omega_i * tau_k.
double scaledFrequency(const MeasuredSpectrum& s, int i, const std::vector<double>& omegaK, int k)
{
    return s.omega[static_cast<size_t>(i)] / omegaK[static_cast<size_t>(k)];
}

// Imaginary part: column k+1 holds x/(1 + x^2) for every element k = 0 ... M-1.
void fillImaginaryDesign(DesignArray& a, const MeasuredSpectrum& s, const std::vector<double>& omegaK)
{
    const int n = a.rows();
    const int m = a.cols() - 1;
    for (int k = 0; k < m; ++k) {
        double* col = a.column(k + 1);
        for (int i = 0; i < n; ++i) {
            const double x = scaledFrequency(s, i, omegaK, k);
            col[i + 1] = x / (1.0 + x * x);
        }
    }
    for (int i = 0; i < n; ++i) a(i + 1, m + 1) = s.negIm[static_cast<size_t>(i)];
}

// The Voigt elements of the real-part fit. The element with the highest
// characteristic frequency is left out: its real part 1/(1 + x^2) is nearly 1 at
// every measured frequency, the twin of the series resistance, which takes its
// column. That is element 0 of descending data and element M-1 of ascending data,
// so the fit does not depend on the order in which the file holds the points.
std::vector<int> realPartElements(const std::vector<double>& omegaK)
{
    const int m = static_cast<int>(omegaK.size());
    const int dropped = omegaK.back() > omegaK.front() ? m - 1 : 0;
    std::vector<int> kept;
    for (int k = 0; k < m; ++k)
        if (k != dropped) kept.push_back(k);
    return kept;
}

// Real part: column 1 is the series resistance; column j+2 holds 1/(1 + x^2) of
// the j-th element of the real-part fit.
void fillRealDesign(DesignArray& a, const MeasuredSpectrum& s, const std::vector<double>& omegaK,
                    const std::vector<int>& elements)
{
    const int n = a.rows();
    const int m = a.cols() - 1;
    for (int i = 1; i <= n; ++i) a(i, 1) = 1.0;
    for (size_t j = 0; j < elements.size(); ++j) {
        double* col = a.column(static_cast<int>(j) + 2);
        for (int i = 0; i < n; ++i) {
            const double x = scaledFrequency(s, i, omegaK, elements[j]);
            col[i + 1] = 1.0 / (1.0 + x * x);
        }
    }
    for (int i = 0; i < n; ++i) a(i + 1, m + 1) = s.re[static_cast<size_t>(i)];
}

double fittedImaginary(const MeasuredSpectrum& s, int i, const std::vector<double>& omegaK,
                       const std::vector<double>& c)
{
    double sum = 0.0;
    for (int k = 0; k < static_cast<int>(omegaK.size()); ++k) {
        const double x = scaledFrequency(s, i, omegaK, k);
        sum += x * c[static_cast<size_t>(k) + 1] / (1.0 + x * x);
    }
    return sum;
}

double fittedReal(const MeasuredSpectrum& s, int i, const std::vector<double>& omegaK, const std::vector<int>& elements,
                  const std::vector<double>& c)
{
    double sum = c[1];
    for (size_t j = 0; j < elements.size(); ++j) {
        const double x = scaledFrequency(s, i, omegaK, elements[j]);
        sum += c[j + 2] / (1.0 + x * x);
    }
    return sum;
}

LinearKkResult stoppedResult()
{
    LinearKkResult r;
    r.stopped = true;
    return r;
}

int validatedTimeConstantCount(const MeasuredSpectrum& spectrum, const ExactDecimal& ratio)
{
    requireAnalysableSpectrum(spectrum);
    // The window offers 0.3 ... 1; more time constants than points would only
    // make the fit underdetermined and the arrays needlessly large.
    if (ratio.negative() || ratio.isZero() || ratio.compareScaled(1, 1) > 0) throw Error(kInvalidKkRatioMessage);
    const int m = linearKkTimeConstantCount(spectrum.size(), ratio);
    if (m < 2) throw Error("Too few points for the linear K-K test: N * ratio must give at least two time constants");
    return m;
}

// The design array, the solver's work and the results; a problem above the budget is
// refused before anything is allocated.
void requireMemory(int n, int m, std::size_t budget)
{
    const double bytes = linearKkMemoryBytes(n, m);
    if (bytes <= static_cast<double>(budget)) return;
    char gb[32];
    std::snprintf(gb, sizeof gb, "%.3g", bytes / 1e9);
    throw Error("The KK test of " + std::to_string(n) + " points needs " + gb +
                " GB; reduce the ratio or use a fragment");
}

void computeResiduals(const MeasuredSpectrum& s, LinearKkResult& r)
{
    const size_t n = s.size();
    r.frequency.resize(n);
    r.deltaRe.resize(n);
    r.deltaIm.resize(n);
    for (size_t i = 0; i < n; ++i) {
        r.frequency[i] = hertzFrequency(s.omega[i]);
        r.deltaRe[i] = relativeDeviationPercent(checkedResult(r.fittedRe[i] - s.re[i]), s.re[i], r.undefinedResiduals);
        r.deltaIm[i] =
            relativeDeviationPercent(checkedResult(r.fittedNegIm[i] - s.negIm[i]), s.negIm[i], r.undefinedResiduals);
    }
}

}  // namespace

std::optional<ExactDecimal> parseKkRatio(std::string_view text) { return ExactDecimal::parse(text); }

int linearKkTimeConstantCount(size_t pointCount, const ExactDecimal& ratio)
{
    return static_cast<int>(roundHalfEvenProduct(pointCount, ratio));
}

std::vector<double> linearKkCharacteristicOmegas(double firstOmega, double lastOmega, int m)
{
    std::vector<double> omega(static_cast<size_t>(m));
    const double lo = std::fmin(firstOmega, lastOmega);
    const double hi = std::fmax(firstOmega, lastOmega);
    const double delta = (std::log10(hi) - std::log10(lo)) / (m - 1);
    omega.front() = firstOmega;
    omega.back() = lastOmega;
    const bool descending = firstOmega > lastOmega;
    double d = descending ? std::log10(hi) : std::log10(lo);
    for (int k = 1; k <= m - 2; ++k) {
        d = descending ? d - delta : d + delta;
        omega[static_cast<size_t>(k)] = std::pow(10.0, d);
    }
    return omega;
}

double linearKkMemoryBytes(int n, int m)
{
    const double design = 8.0 * (n + 1.0) * (m + 2.0);
    const double results = 8.0 * (6.0 * n + 2.0 * m);
    return design + SvdLeastSquaresSolver::workBytes(n, m) + results;
}

LinearKkResult runLinearKk(const MeasuredSpectrum& spectrum, const ExactDecimal& ratio, const ProgressPoll& progress,
                           std::size_t memoryBudget)
{
    const int m = validatedTimeConstantCount(spectrum, ratio);
    const int n = static_cast<int>(spectrum.size());
    requireMemory(n, m, memoryBudget > 0 ? memoryBudget : defaultMemoryBudget());
    LinearKkResult r;
    r.timeConstantCount = m;
    r.characteristicOmega = linearKkCharacteristicOmegas(spectrum.omega.front(), spectrum.omega.back(), m);
    const auto& omegaK = r.characteristicOmega;

    // One design array and one set of work arrays serve both fits.
    DesignArray design(n, m + 1);
    SvdLeastSquaresSolver solver(n, m);
    std::vector<double> c;
    fillImaginaryDesign(design, spectrum, omegaK);
    if (progressStop(progress, 0.0) || !solver.solveInPlace(design, c, progressRange(progress, 0.0, 0.5)))
        return stoppedResult();
    r.fittedNegIm.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) r.fittedNegIm[static_cast<size_t>(i)] = fittedImaginary(spectrum, i, omegaK, c);

    const std::vector<int> realElements = realPartElements(omegaK);
    fillRealDesign(design, spectrum, omegaK, realElements);
    if (!solver.solveInPlace(design, c, progressRange(progress, 0.5, 1.0))) return stoppedResult();
    r.fittedRe.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) r.fittedRe[static_cast<size_t>(i)] = fittedReal(spectrum, i, omegaK, realElements, c);

    computeResiduals(spectrum, r);
    return r;
}

std::string linearKkSaveData(const LinearKkResult& result)
{
    if (result.frequency.empty()) return {};
    std::string out = headerLine("Freq dIm dRe");
    for (size_t i = 0; i < result.frequency.size(); ++i)
        out += fixedDataLine({result.frequency[i], result.deltaIm[i], result.deltaRe[i]});
    return out;
}

}  // namespace quorv
