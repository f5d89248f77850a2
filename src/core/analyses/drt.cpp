/*
 * Computes the distribution of relaxation times of a measured spectrum and writes its two save
 * files. runDrt checks the input, builds the Gaussian basis and its kernel, weights each point by
 * 1/|Z|, and assembles a column-scaled Tikhonov system. It then takes lambda from the options or
 * from generalised cross-validation and solves the system by non-negative least squares. The
 * unscaled solution fills, in order, the lumped elements, the fitted spectrum and residuals, the
 * output grid and the peaks. A stop asked for by poll in either the lambda search or the solver
 * returns a result with only stopped set.
 */
#include "analyses/drt.h"

#include <algorithm>
#include <cmath>

#include "analyses/analysis_input.h"
#include "analyses/drt_basis.h"
#include "analyses/drt_linear_system.h"
#include "analyses/generalised_cross_validation.h"
#include "analyses/nonnegative_least_squares.h"
#include "analyses/save_data.h"
#include "support/constants.h"
#include "support/error.h"

namespace quorv {
namespace {

// Every other field keeps its default, so a caller must test stopped before reading anything else.
DrtResult stoppedResult()
{
    DrtResult result;
    result.stopped = true;
    return result;
}

// The output grid reaches this many 1/shape past the outermost basis centres,
// where a Gaussian has fallen to e^-16.
constexpr double kGridReach = 4.0;

void requireDrtInput(const MeasuredSpectrum& spectrum, const DrtOptions& options)
{
    requireAnalysableSpectrum(spectrum);
    requireMinimumPoints(spectrum, kDrtMinimumPoints, "The DRT");
    // A zero modulus would make the weight 1/|Z| in runDrt infinite.
    for (size_t n = 0; n < spectrum.size(); ++n)
        if (std::hypot(spectrum.re[n], spectrum.negIm[n]) == 0.0)
            throw Error("Point " + std::to_string(n + 1) +
                        " of the spectrum has an impedance of zero; the DRT weights every point by 1/|Z|");
    // A NaN or infinite lambda fails isfinite and is refused here.
    if (options.lambda && !(std::isfinite(*options.lambda) && *options.lambda > 0.0))
        throw Error("The regularisation parameter lambda must be a positive number");
    // Fewer than two grid points would make fillGrid divide by count - 1 = 0.
    if (options.gridCount < 2 || options.gridCount > kDrtMaximumGridCount)
        throw Error("The DRT grid needs 2 to " + std::to_string(kDrtMaximumGridCount) + " points");
}

// The unknowns in column order: [R_inf] [L] x_1 ... x_M.
struct Unknowns {
    bool resistance = false, inductance = false;
    size_t basisOffset = 0, count = 0;
};

// In Combined mode with inductance, R_inf is column 0, L is column 1 and the basis starts at 2. A
// Real fit never gets an L column even when one is asked for, and an Imaginary fit never gets an
// R_inf column.
Unknowns unknownsFor(const DrtOptions& options, size_t basisCount)
{
    Unknowns u;
    u.resistance = options.mode != DrtMode::Imaginary;
    u.inductance = options.inductance && options.mode != DrtMode::Real;
    u.basisOffset = (u.resistance ? 1 : 0) + (u.inductance ? 1 : 0);
    u.count = u.basisOffset + basisCount;
    return u;
}

// Weighted rows: per point a real-part row (Z' = R_inf + sum re x) and an
// imaginary-part row (-Z'' = -omega L + sum negIm x), as the mode asks.
DrtLinearSystem assemble(const MeasuredSpectrum& s, const DrtKernel& kernel, const SquareMatrix& penalty,
                         const Unknowns& u, DrtMode mode, const std::vector<double>& weight, double zmax)
{
    const bool useRe = mode != DrtMode::Imaginary, useIm = mode != DrtMode::Real;
    // Combined mode with 20 points gives 40 rows: a real row and an imaginary row per point,
    // interleaved.
    const size_t rows = s.size() * ((useRe ? 1 : 0) + (useIm ? 1 : 0));
    std::vector<double> design(rows * u.count, 0.0), target;
    size_t r = 0;
    for (size_t n = 0; n < s.size(); ++n) {
        const double w = weight[n];
        if (useRe) {
            // The design is row after row with u.count columns, and r++ moves to the next free
            // row.
            double* row = design.data() + r++ * u.count;
            if (u.resistance) row[0] = w;
            for (size_t m = 0; m < kernel.cols; ++m) row[u.basisOffset + m] = w * kernel.reAt(n, m);
            target.push_back(w * s.re[n]);
        }
        if (useIm) {
            double* row = design.data() + r++ * u.count;
            // An inductor adds i omega L, so its -Z'' share is -omega L. This column exists only
            // when mode is not Real, so it is always in an imaginary row.
            if (u.inductance) row[u.basisOffset - 1] = -w * s.omega[n];
            for (size_t m = 0; m < kernel.cols; ++m) row[u.basisOffset + m] = w * kernel.negImAt(n, m);
            target.push_back(w * s.negIm[n]);
        }
    }
    // Only the basis block is penalised; the R_inf and L rows and columns stay zero. Dividing by
    // zmax^2 cancels the impedance scale. Scaling Z by k leaves the weighted design unchanged but
    // scales x by k, which scales x^T P x by k^2, as it scales zmax^2.
    SquareMatrix fullPenalty(u.count);
    const double penaltyScale = 1.0 / (zmax * zmax);
    for (size_t i = 0; i < kernel.cols; ++i)
        for (size_t j = 0; j < kernel.cols; ++j)
            fullPenalty(u.basisOffset + i, u.basisOffset + j) = penalty(i, j) * penaltyScale;
    // The penalty is handed over for unscaled columns; makeDrtLinearSystem rescales it with the
    // design.
    return makeDrtLinearSystem(rows, u.count, std::move(design), std::move(target), fullPenalty);
}

// The distribution's own part of the spectrum at each measured point.
void distributionSpectrum(const DrtKernel& kernel, const std::vector<double>& x, size_t offset, FittedSpectrum& out)
{
    // x here holds the unscaled coefficients, and offset skips the lumped columns ahead of the
    // basis.
    out.resize(kernel.rows);
    for (size_t n = 0; n < kernel.rows; ++n) {
        double re = 0.0, im = 0.0;
        for (size_t m = 0; m < kernel.cols; ++m) {
            re += kernel.reAt(n, m) * x[offset + m];
            im += kernel.negImAt(n, m) * x[offset + m];
        }
        out.re[n] = re;
        out.negIm[n] = im;
    }
}

// R_inf of an imaginary-part fit, or L of a real-part fit, by weighted least
// squares on the part the fit did not use; both stay non-negative, as in the fit.
void completeLumpedElements(const MeasuredSpectrum& s, const std::vector<double>& weight, const DrtOptions& options,
                            const FittedSpectrum& distribution, DrtResult& result)
{
    double num = 0.0, den = 0.0;
    // An Imaginary fit has no R_inf column, so R_inf minimises sum w^2 (Z' - distribution - R)^2.
    // That minimiser is the weighted mean of the real-part remainder.
    if (options.mode == DrtMode::Imaginary) {
        for (size_t n = 0; n < s.size(); ++n) {
            const double w2 = weight[n] * weight[n];
            num += w2 * (s.re[n] - distribution.re[n]);
            den += w2;
        }
        result.ohmicResistance = std::max(0.0, num / den);
    }
    // Since -Z'' = distribution - omega L, minimising sum w^2 (distribution - omega L - (-Z''))^2
    // gives L = sum w^2 omega (distribution - (-Z'')) / sum w^2 omega^2. At most one branch runs
    // per mode, so num and den are never mixed.
    if (options.mode == DrtMode::Real && options.inductance) {
        for (size_t n = 0; n < s.size(); ++n) {
            const double w2 = weight[n] * weight[n];
            num += w2 * s.omega[n] * (distribution.negIm[n] - s.negIm[n]);
            den += w2 * s.omega[n] * s.omega[n];
        }
        result.inductance = std::max(0.0, num / den);
    }
}

void fillSpectrumAndResiduals(const MeasuredSpectrum& s, const std::vector<double>& weight,
                              const FittedSpectrum& distribution, DrtResult& result)
{
    result.fitted.resize(s.size());
    result.residualRe.resize(s.size());
    result.residualIm.resize(s.size());
    double chi = 0.0;
    for (size_t n = 0; n < s.size(); ++n) {
        // R_inf and L come either from the fit or from completeLumpedElements, which ran before
        // this.
        result.fitted.re[n] = checkedResult(result.ohmicResistance + distribution.re[n]);
        result.fitted.negIm[n] = checkedResult(distribution.negIm[n] - s.omega[n] * result.inductance);
        // Multiplying by 1/|Z_n| makes each difference relative to the measured modulus; the
        // residuals then take it in per cent.
        const double dRe = (result.fitted.re[n] - s.re[n]) * weight[n];
        const double dIm = (result.fitted.negIm[n] - s.negIm[n]) * weight[n];
        result.residualRe[n] = dRe * 100.0;
        result.residualIm[n] = dIm * 100.0;
        chi += dRe * dRe + dIm * dIm;
    }
    result.pseudoChiSquare = checkedResult(chi);
}

void fillGrid(const DrtBasis& basis, const std::vector<double>& coefficients, size_t count, DrtResult& result)
{
    // The grid runs kGridReach/shape beyond the outermost centres, so the Gaussian tails fall
    // inside it.
    const double first = basis.lnTau.front() - kGridReach / basis.shape;
    const double last = basis.lnTau.back() + kGridReach / basis.shape;
    std::vector<double> lnTau(count);
    result.tau.resize(count);
    result.gamma.resize(count);
    for (size_t k = 0; k < count; ++k) {
        // The spacing is even in ln tau: k = 0 gives first and k = count - 1 gives last. count >=
        // 2 is guaranteed by requireDrtInput.
        lnTau[k] = first + (last - first) * static_cast<double>(k) / static_cast<double>(count - 1);
        result.tau[k] = std::exp(lnTau[k]);
        result.gamma[k] = checkedResult(basis.gamma(coefficients, lnTau[k]));
    }
    // findDrtPeaks takes its step from the first two grid points, which holds because this grid is
    // evenly spaced.
    result.peaks = findDrtPeaks(lnTau, result.gamma);
}

}  // namespace

DrtResult runDrt(const MeasuredSpectrum& spectrum, const DrtOptions& options, const PollCallback& poll)
{
    requireDrtInput(spectrum, options);
    DrtResult result;
    result.mode = options.mode;
    // makeDrtBasis throws when all frequencies are equal.
    const DrtBasis basis = makeDrtBasis(spectrum.omega);
    const DrtKernel kernel = makeDrtKernel(basis, spectrum.omega);
    std::vector<double> weight(spectrum.size());
    double zmax = 0.0;
    for (size_t n = 0; n < spectrum.size(); ++n) {
        const double modulus = std::hypot(spectrum.re[n], spectrum.negIm[n]);
        weight[n] = 1.0 / modulus;
        // zmax is the largest modulus and sets the penalty scale in assemble.
        zmax = std::max(zmax, modulus);
    }
    const Unknowns u = unknownsFor(options, basis.size());
    const DrtLinearSystem system =
        assemble(spectrum, kernel, drtSecondDerivativePenalty(basis), u, options.mode, weight, zmax);

    result.lambdaAutomatic = !options.lambda;
    if (options.lambda) {
        result.lambda = *options.lambda;
    } else {
        // An empty result from gcvLambda means poll asked to stop.
        const auto chosen = gcvLambda(system, poll);
        if (!chosen) return stoppedResult();
        result.lambda = *chosen;
    }
    // The solver works in the scaled unknowns y of the system, not in x.
    const NonnegativeSolution solution =
        solveNonnegativeLeastSquares(system.regularisedNormal(result.lambda), system.rhs, poll);
    if (solution.status == NonnegativeStatus::Stopped) return stoppedResult();
    if (solution.status == NonnegativeStatus::Singular)
        throw Error("The DRT could not be computed: the regularised system is singular; try a larger lambda");

    std::vector<double> x(u.count);
    // Multiplying by scale undoes the column scaling, since x_j = scale_j y_j.
    for (size_t j = 0; j < u.count; ++j) x[j] = checkedResult(solution.x[j] * system.scale[j]);
    if (u.resistance) result.ohmicResistance = x[0];
    if (u.inductance) result.inductance = x[u.basisOffset - 1];
    FittedSpectrum distribution;
    distributionSpectrum(kernel, x, u.basisOffset, distribution);
    completeLumpedElements(spectrum, weight, options, distribution, result);
    fillSpectrumAndResiduals(spectrum, weight, distribution, result);
    // Only the basis coefficients are passed; the lumped columns ahead of basisOffset are dropped.
    fillGrid(basis, std::vector<double>(x.begin() + static_cast<long>(u.basisOffset), x.end()), options.gridCount,
             result);
    return result;
}

std::string drtSaveData(const DrtResult& result)
{
    std::string text = headerLine("Tau Freq Gamma");
    for (size_t k = 0; k < result.tau.size(); ++k)
        text += fixedDataLine({result.tau[k], 1.0 / (2.0 * static_cast<double>(kPi) * result.tau[k]), result.gamma[k]});
    return text;
}

std::string drtPeaksData(const DrtResult& result)
{
    std::string text = headerLine("Tau Freq Gamma R");
    for (const DrtPeak& p : result.peaks) text += fixedDataLine({p.tau, p.frequency, p.height, p.resistance});
    return text;
}

}  // namespace quorv
