#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <random>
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

// A series resistance and a ZARC, R parallel to a constant phase element of
// admittance P (i omega)^n: Z = rs + R / (1 + R P (i omega)^n).
inline MeasuredSpectrum zarcSpectrum(const std::vector<double>& omegas, double rs, double r, double p, double n)
{
    MeasuredSpectrum s;
    for (double w : omegas) {
        const std::complex<double> z = rs + r / (1.0 + r * p * std::pow(std::complex<double>(0.0, w), n));
        s.omega.push_back(w);
        s.re.push_back(z.real());
        s.negIm.push_back(-z.imag());
    }
    return s;
}

// Adds Gaussian noise of standard deviation fraction |Z_n| to both parts of every
// point, from a fixed seed so that every run sees the same spectrum.
inline MeasuredSpectrum withRelativeNoise(MeasuredSpectrum s, double fraction, unsigned seed)
{
    std::mt19937 random(seed);
    std::normal_distribution<double> normal(0.0, fraction);
    for (size_t i = 0; i < s.size(); ++i) {
        const double modulus = std::hypot(s.re[i], s.negIm[i]);
        s.re[i] += modulus * normal(random);
        s.negIm[i] += modulus * normal(random);
    }
    return s;
}

}  // namespace quorv::testing_spectra
