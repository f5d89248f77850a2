#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "support/poll.h"
#include "workspace/impedance_data.h"

namespace quorv {

// The linear Kramers-Kronig test with the complex fit (Schoenleber, Klotz and Ivers-Tiffee,
// "A Method for Improving the Robustness of linear Kramers-Kronig Validity Tests",
// Electrochimica Acta 131 (2014) 20-27): a series resistance, a series inductance, an
// optional series capacitance and M Voigt elements R_k / (1 + j omega tau_k) with fixed
// tau_k, logarithmically even from 1/omega_max to 1/omega_min, fitted to the real and
// imaginary parts together with weights 1/|Z_i|. Because one fit must explain both parts,
// a drift that a fit of either part alone absorbs shows in the residuals.
// M is typed, or the smallest M whose
//   mu = 1 - sum(|R_k|, R_k < 0) / sum(|R_k|, R_k >= 0)
// falls below the criterion c (0.85 by default) once the pseudo chi-square has reached
// its plateau (within 1.5 times the smallest over M = 1 ... min(N/2, 80)): fewer elements leave
// structure in the residuals, more start to fit the noise with elements of alternating
// sign. mu alone also drops early, while a coarse set of time constants still fits badly.
struct ComplexKkOptions {
    std::optional<int> elements;  // M; none: chosen by mu
    double criterion = 0.85;      // c
    bool seriesCapacitance = false;
};

struct ComplexKkResult {
    int elements = 0;                 // M used
    double mu = 0.0;                  // mu at that M
    double pseudoChiSquare = 0.0;     // sum of (dRe^2 + dIm^2) with the residuals as fractions
    std::vector<double> tau;          // tau_k, s
    std::vector<double> resistance;   // R_k, Ohm
    double seriesResistance = 0.0;    // Ohm
    double seriesInductance = 0.0;    // H
    double inverseCapacitance = 0.0;  // 1/F (0 without the series capacitance)
    std::vector<double> frequency;    // f_i, Hz, in the data's order
    std::vector<double> fittedRe, fittedNegIm;
    std::vector<double> deltaRe, deltaIm;  // (Z_i - Z^_i) * 100 / |Z_i|, per cent
    bool stopped = false;                  // the poll asked to stop; nothing else is set
};

// Raises quorv::Error with a clear message for an empty or unusable spectrum (see
// requireAnalysableSpectrum), fewer than three points, a typed M outside 1 ... N - 2 or a
// criterion outside (0, 1].
ComplexKkResult runComplexKk(const MeasuredSpectrum& spectrum, const ComplexKkOptions& options = {},
                             const PollCallback& poll = {});

// The "Save Data" file of the window showing it, in the layout of the linear test:
// "Freq dIm dRe", then f, dIm and dRe per point in the fixed form, CR LF line ends;
// empty when there are no points.
std::string complexKkSaveData(const ComplexKkResult& result);

}  // namespace quorv
