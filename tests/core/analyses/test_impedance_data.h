#pragma once

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "support/constants.h"
#include "workspace/impedance_data.h"

namespace quorv::testing_spectra {

// n logarithmically even frequencies from fLow to fHigh (Hz), ascending.
inline std::vector<double> logOmegas(double fLow, double fHigh, int n)
{
    std::vector<double> w;
    for (int i = 0; i < n; ++i)
        w.push_back(angularFrequency(fLow * std::pow(fHigh / fLow, static_cast<double>(i) / (n - 1))));
    return w;
}

// A series resistance plus Voigt elements (R_k parallel to C_k, tau_k = R_k C_k):
// Z' = Rs + sum R_k / (1 + x^2), -Z'' = sum R_k x / (1 + x^2), x = omega tau_k.
inline MeasuredSpectrum voigtSpectrum(const std::vector<double>& omegas, double rs,
                                      const std::vector<std::pair<double, double>>& rTau)
{
    MeasuredSpectrum s;
    for (double w : omegas) {
        double re = rs, y = 0.0;
        for (const auto& [r, tau] : rTau) {
            const double x = w * tau;
            re += r / (1.0 + x * x);
            y += r * x / (1.0 + x * x);
        }
        s.omega.push_back(w);
        s.re.push_back(re);
        s.negIm.push_back(y);
    }
    return s;
}

inline MeasuredSpectrum reversed(MeasuredSpectrum s)
{
    std::reverse(s.omega.begin(), s.omega.end());
    std::reverse(s.re.begin(), s.re.end());
    std::reverse(s.negIm.begin(), s.negIm.end());
    return s;
}

}  // namespace quorv::testing_spectra
