#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "analyses/drt_peaks.h"
#include "support/poll.h"
#include "workspace/impedance_data.h"

namespace quorv {

// Which parts of the spectrum the distribution is fitted to. A real-part fit
// cannot see an inductance, an imaginary-part fit cannot see the ohmic
// resistance: each is then set afterwards by least squares on the other part.
enum class DrtMode { Real, Imaginary, Combined };

inline constexpr size_t kDrtMinimumPoints = 5;
inline constexpr size_t kDrtDefaultGridCount = 300;
inline constexpr size_t kDrtMaximumGridCount = 100000;

struct DrtOptions {
    DrtMode mode = DrtMode::Combined;
    std::optional<double> lambda;  // empty: chosen by generalised cross-validation
    bool inductance = false;       // fit a series inductance as well
    size_t gridCount = kDrtDefaultGridCount;
};

// Results of one DRT analysis. Residuals and the pseudo chi-square are relative
// to the measured modulus |Z_n|, as the fit weights every point.
struct DrtResult {
    bool stopped = false;  // the poll callback asked to stop; nothing else is set
    DrtMode mode = DrtMode::Combined;
    double lambda = 0.0;
    bool lambdaAutomatic = false;
    double ohmicResistance = 0.0;                // R_inf, Ohm
    double inductance = 0.0;                     // H; 0 unless asked for
    std::vector<double> tau;                     // s, the output grid, evenly spaced in ln tau
    std::vector<double> gamma;                   // Ohm, gamma(ln tau) on that grid
    FittedSpectrum fitted;                       // Z', -Z'' of the distribution at the measured frequencies
    std::vector<double> residualRe, residualIm;  // (fitted - measured) * 100 / |Z_n|, per cent
    std::vector<DrtPeak> peaks;
    double pseudoChiSquare = 0.0;  // sum_n ((dZ'_n)^2 + (dZ''_n)^2) / |Z_n|^2
};

// The distribution of relaxation times gamma of the spectrum,
//   Z(omega) = R_inf + i omega L + integral gamma(ln tau) / (1 + i omega tau) d ln tau,
// by Tikhonov regularisation on a Gaussian radial-basis discretisation (Wan,
// Saccoccio, Chen and Ciucci, Electrochimica Acta 184 (2015) 483-499):
//   minimise sum_n w_n^2 |residual_n|^2 + lambda integral (d^2 gamma/d(ln tau)^2)^2 d ln tau / Zmax^2
// over gamma >= 0, R_inf >= 0, L >= 0, with w_n = 1/|Z_n| and Zmax the largest
// measured modulus, which makes lambda independent of the impedance scale. The
// non-negative problem is solved by the Lawson-Hanson active-set method on the
// regularised normal equations. The output grid extends four basis widths past
// the measured time constants so that it holds the whole distribution.
//
// Raises "No data" for an empty spectrum and a clear message for fewer than five
// points, a frequency that is not positive, a value that is not finite, a point
// of zero modulus, a single frequency, or a lambda that is not a positive number.
// poll is called in the lambda search and in every step of the solver.
DrtResult runDrt(const MeasuredSpectrum& spectrum, const DrtOptions& options = {}, const PollCallback& poll = {});

// The "Save Data" file of the distribution: the header "Tau Freq Gamma", then per
// grid point tau (s), f = 1/(2 pi tau) (Hz) and gamma (Ohm) in the fixed form, CR LF.
std::string drtSaveData(const DrtResult& result);

// The peak table: the header "Tau Freq Gamma R", then per peak its tau, frequency,
// height and resistance in the fixed form, CR LF.
std::string drtPeaksData(const DrtResult& result);

}  // namespace quorv
