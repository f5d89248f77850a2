#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "analyses/fragment.h"
#include "analyses/representations.h"
#include "workspace/workspace.h"

namespace quorv {

// The residuals of a fit as the residuals window shows them: measured minus
// fitted, relative to the measured value, in per cent, taken from the values the
// main chart draws in the current representation.
struct FitResiduals {
    Representation representation = Representation::Nyquist;
    std::vector<double> frequency;  // f_k of the working measured point k
    // Nyquist representation (series 1 and 2 of the window); empty otherwise.
    std::vector<double> deltaIm;
    std::vector<double> deltaRe;
    // Modulus or phase representation (series 3); empty otherwise.
    std::vector<double> delta;
    // Measured minus fitted, real and imaginary part, relative to the measured |Z| in per
    // cent: the scale-free view that does not blow up where one component crosses 0.
    // Taken from the spectra, whatever the representation.
    std::vector<double> modulusRe;
    std::vector<double> modulusIm;
    const char* leftTitle = "";
    const char* rightTitle = "";
    // Measured values of exactly 0 have no relative residual; they are given as 0
    // and counted here.
    size_t undefinedResiduals = 0;
};

// Residual k compares the drawn measured point at position p1 - 1 + k (p1 the
// lower fragment bound, 1 outside fragmentary analysis) with fitted point k, for
// k = 0 ... N - 1. When a series is shorter (a point deleted after the fit), the
// residuals stop at the shorter one.
FitResiduals computeFitResiduals(const Workspace& ws, const FragmentSelection& fragment, Representation representation);

// The "Save Data" file: the "Freq dIm dRe" block when there are Nyquist
// residuals, the "Freq delta" block when there are modulus or phase residuals;
// fixed form, CR LF line ends.
std::string fitResidualsSaveData(const FitResiduals& residuals);
// The file of the residuals relative to |Z|: "Freq dRe/|Z| dIm/|Z|", then one line
// per point in the fixed form, CR LF line ends; empty when there are none.
std::string modulusResidualsSaveData(const FitResiduals& residuals);

}  // namespace quorv
