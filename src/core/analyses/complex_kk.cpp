#include "analyses/complex_kk.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "analyses/analysis_input.h"
#include "analyses/design_array.h"
#include "analyses/save_data.h"
#include "analyses/squared_modulus.h"
#include "analyses/svd_least_squares.h"
#include "support/constants.h"
#include "support/error.h"

namespace quorv {
namespace {

// The unknowns: series resistance, series inductance, the inverse series capacitance
// when asked for, then R_1 ... R_M.
struct Layout {
    int m = 0;
    bool capacitance = false;
    int first() const { return capacitance ? 4 : 3; }  // the column of R_1 (1-based)
    int columns() const { return first() - 1 + m; }
};

std::vector<double> timeConstants(const MeasuredSpectrum& s, int m)
{
    const auto [lo, hi] = std::minmax_element(s.omega.begin(), s.omega.end());
    const double tauMin = 1.0 / *hi, tauMax = 1.0 / *lo;
    std::vector<double> tau(static_cast<std::size_t>(m));
    for (int k = 0; k < m; ++k)
        tau[static_cast<std::size_t>(k)] =
            m == 1 ? std::sqrt(tauMin * tauMax) : tauMin * std::pow(tauMax / tauMin, static_cast<double>(k) / (m - 1));
    return tau;
}

// The model's real and negated imaginary part per unknown at omega (unweighted).
void modelRow(const Layout& l, const std::vector<double>& tau, double omega, std::vector<double>& re,
              std::vector<double>& negIm)
{
    re.assign(static_cast<std::size_t>(l.columns()) + 1, 0.0);
    negIm.assign(re.size(), 0.0);
    re[1] = 1.0;
    negIm[2] = -omega;                          // j omega L: -Z'' = -omega L
    if (l.capacitance) negIm[3] = 1.0 / omega;  // 1/(j omega C): -Z'' = 1/(omega C)
    for (int k = 0; k < l.m; ++k) {
        const double x = omega * tau[static_cast<std::size_t>(k)];
        re[static_cast<std::size_t>(l.first() + k)] = 1.0 / (1.0 + x * x);
        negIm[static_cast<std::size_t>(l.first() + k)] = x / (1.0 + x * x);
    }
}

// mu alone also falls below c while the fit is still poor, when a coarse set of time
// constants is helped by elements of negative resistance (on 1 % noise it stops at M = 5
// with 45 % residuals): the chosen M must also have brought the pseudo chi-square within
// this factor of the smallest the search reaches.
constexpr double kPlateauFactor = 1.5;

// The search's end for long spectra: 80 time constants over the 5-8 decades of a
// measurement are 10 or more per decade, where the pseudo chi-square has long levelled
// off; searching up to N/2 for thousands of points would take minutes.
constexpr int kMostSearchedElements = 80;

ComplexKkResult stoppedResult()
{
    ComplexKkResult r;
    r.stopped = true;
    return r;
}

struct Fit {
    std::vector<double> coefficients;  // 1-based, as the solver gives them
    double mu = 0.0;
    bool stopped = false;
};

// The weighted complex least-squares fit for M elements; columns are scaled to unit norm
// so that the solver's threshold does not drop the inductance's tiny coefficient.
Fit fitElements(const MeasuredSpectrum& s, const Layout& l, const std::vector<double>& tau, const PollCallback& poll)
{
    const int n = static_cast<int>(s.size()), cols = l.columns();
    DesignArray a(2 * n, cols + 1);
    std::vector<double> re, negIm;
    for (int i = 0; i < n; ++i) {
        const std::size_t si = static_cast<std::size_t>(i);
        const double w = 1.0 / modulusOf(s.re[si], s.negIm[si]);
        modelRow(l, tau, s.omega[si], re, negIm);
        for (int c = 1; c <= cols; ++c) {
            a(2 * i + 1, c) = w * re[static_cast<std::size_t>(c)];
            a(2 * i + 2, c) = w * negIm[static_cast<std::size_t>(c)];
        }
        a(2 * i + 1, cols + 1) = w * s.re[si];
        a(2 * i + 2, cols + 1) = w * s.negIm[si];
    }
    std::vector<double> scale(static_cast<std::size_t>(cols) + 1, 1.0);
    for (int c = 1; c <= cols; ++c) {
        long double sum = 0.0L;
        for (int r = 1; r <= 2 * n; ++r) sum += static_cast<long double>(a(r, c)) * a(r, c);
        const double norm = static_cast<double>(std::sqrt(sum));
        if (norm > 0.0) {
            scale[static_cast<std::size_t>(c)] = norm;
            for (int r = 1; r <= 2 * n; ++r) a(r, c) /= norm;
        }
    }
    Fit fit;
    if (!SvdLeastSquares(a, 2 * n, cols, fit.coefficients, poll)) {
        fit.stopped = true;
        return fit;
    }
    double positive = 0.0, negative = 0.0;
    for (int c = 1; c <= cols; ++c) {
        fit.coefficients[static_cast<std::size_t>(c)] /= scale[static_cast<std::size_t>(c)];
        if (c < l.first()) continue;
        const double r = fit.coefficients[static_cast<std::size_t>(c)];
        (r < 0.0 ? negative : positive) += std::fabs(r);
    }
    fit.mu = positive > 0.0 ? 1.0 - negative / positive : 0.0;
    return fit;
}

void fillResult(ComplexKkResult& r, const MeasuredSpectrum& s, const Layout& l, const std::vector<double>& tau,
                const Fit& fit)
{
    const std::vector<double>& c = fit.coefficients;
    r.elements = l.m;
    r.mu = fit.mu;
    r.tau = tau;
    r.seriesResistance = c[1];
    r.seriesInductance = c[2];
    r.inverseCapacitance = l.capacitance ? c[3] : 0.0;
    r.resistance.assign(c.begin() + l.first(), c.begin() + l.first() + l.m);
    std::vector<double> re, negIm;
    long double chi = 0.0L;
    for (std::size_t i = 0; i < s.size(); ++i) {
        modelRow(l, tau, s.omega[i], re, negIm);
        double zr = 0.0, zx = 0.0;
        for (int k = 1; k <= l.columns(); ++k) {
            zr += re[static_cast<std::size_t>(k)] * c[static_cast<std::size_t>(k)];
            zx += negIm[static_cast<std::size_t>(k)] * c[static_cast<std::size_t>(k)];
        }
        const double modulus = modulusOf(s.re[i], s.negIm[i]);
        const double dr = (s.re[i] - zr) / modulus, dx = (s.negIm[i] - zx) / modulus;
        chi += static_cast<long double>(dr) * dr + static_cast<long double>(dx) * dx;
        r.frequency.push_back(hertzFrequency(s.omega[i]));
        r.fittedRe.push_back(zr);
        r.fittedNegIm.push_back(zx);
        r.deltaRe.push_back(100.0 * dr);
        r.deltaIm.push_back(100.0 * dx);
    }
    r.pseudoChiSquare = static_cast<double>(chi);
}

}  // namespace

ComplexKkResult runComplexKk(const MeasuredSpectrum& spectrum, const ComplexKkOptions& options,
                             const PollCallback& poll)
{
    requireAnalysableSpectrum(spectrum);
    requireMinimumPoints(spectrum, 3, "the complex Kramers-Kronig test");
    for (std::size_t i = 0; i < spectrum.size(); ++i)
        if (modulusOf(spectrum.re[i], spectrum.negIm[i]) == 0.0)
            throw Error("Point " + std::to_string(i + 1) +
                        " has a zero impedance, which the complex test cannot weight");
    const int n = static_cast<int>(spectrum.size());
    // 2N equations for 2 or 3 series unknowns and M resistances.
    const int maxElements = 2 * n - 3;
    if (options.elements && (*options.elements < 1 || *options.elements > maxElements))
        throw Error("The number of Voigt elements must be between 1 and " + std::to_string(maxElements));
    if (!(options.criterion > 0.0 && options.criterion <= 1.0))
        throw Error("The mu criterion must be greater than 0 and at most 1");

    Layout layout;
    layout.capacitance = options.seriesCapacitance;
    ComplexKkResult result;
    if (options.elements) {
        layout.m = *options.elements;
        const std::vector<double> tau = timeConstants(spectrum, layout.m);
        const Fit fit = fitElements(spectrum, layout, tau, poll);
        if (fit.stopped) return stoppedResult();
        fillResult(result, spectrum, layout, tau, fit);
        return result;
    }
    // Every M up to the search's end, then the smallest M that both meets the criterion and
    // has reached the plateau of the pseudo chi-square.
    const int last = std::max(1, std::min({n / 2, maxElements, kMostSearchedElements}));
    std::vector<Fit> fits;
    std::vector<double> chi;
    for (int m = 1; m <= last; ++m) {
        layout.m = m;
        fits.push_back(fitElements(spectrum, layout, timeConstants(spectrum, m), poll));
        if (fits.back().stopped) return stoppedResult();
        ComplexKkResult probe;
        fillResult(probe, spectrum, layout, timeConstants(spectrum, m), fits.back());
        chi.push_back(probe.pseudoChiSquare);
    }
    const double plateau = kPlateauFactor * *std::min_element(chi.begin(), chi.end());
    int chosen = last;
    for (int m = 1; m <= last; ++m)
        if (fits[static_cast<std::size_t>(m - 1)].mu <= options.criterion &&
            chi[static_cast<std::size_t>(m - 1)] <= plateau) {
            chosen = m;
            break;
        }
    layout.m = chosen;
    fillResult(result, spectrum, layout, timeConstants(spectrum, chosen), fits[static_cast<std::size_t>(chosen - 1)]);
    return result;
}

std::string complexKkSaveData(const ComplexKkResult& result)
{
    std::string out;
    if (result.frequency.empty()) return out;
    out += headerLine("Freq dIm dRe");
    for (std::size_t i = 0; i < result.frequency.size(); ++i)
        out += fixedDataLine({result.frequency[i], result.deltaIm[i], result.deltaRe[i]});
    return out;
}

}  // namespace quorv
