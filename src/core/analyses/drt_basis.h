#pragma once

#include <cstddef>
#include <vector>

#include "analyses/square_matrix.h"

namespace quorv {

// Basis functions per decade of time constant when the spectrum has fewer points
// than that density needs, and the most basis functions the fit uses (bounds the
// work and the memory whatever the point count).
inline constexpr double kDrtBasisPerDecade = 10.0;
inline constexpr size_t kDrtMaximumBasisCount = 200;
// Width of the Gaussians as a multiple of the centre spacing: the full width at
// half maximum is the spacing divided by this coefficient.
inline constexpr double kDrtFwhmCoefficient = 0.5;

// The radial-basis discretisation of a distribution of relaxation times
// gamma(ln tau) = sum_m x_m phi_m(ln tau), phi_m(y) = exp(-(shape (y - y_m))^2),
// with the centres y_m evenly spaced in ln tau (Wan, Saccoccio, Chen and Ciucci,
// Electrochimica Acta 184 (2015) 483-499, sections 2.2-2.3).
struct DrtBasis {
    std::vector<double> lnTau;  // centres y_m
    double shape = 1.0;         // epsilon = 2 sqrt(ln 2) coefficient / spacing

    size_t size() const { return lnTau.size(); }
    // gamma at y for the coefficients x (one per centre).
    double gamma(const std::vector<double>& x, double y) const;
    // The area of one basis function, integral of phi_m d ln tau = sqrt(pi) / shape.
    double area() const;
};

// Centres spanning ln(1/omega_max) ... ln(1/omega_min): as many as the spectrum
// has points, at least kDrtBasisPerDecade per decade, at most kDrtMaximumBasisCount.
// The angular frequencies must be positive with at least two distinct values.
DrtBasis makeDrtBasis(const std::vector<double>& omega);

// The response of each basis function at each angular frequency, rows by
// frequency and columns by basis function:
//   re(n, m)    = integral phi_m(y) / (1 + (omega_n e^y)^2) dy
//   negIm(n, m) = integral phi_m(y) omega_n e^y / (1 + (omega_n e^y)^2) dy
// so that Z'(omega_n) - R_inf = sum_m re(n, m) x_m and -Z''(omega_n) likewise.
// The integrals are taken by the trapezoidal rule over +-6/shape, which for
// these smooth, rapidly decaying integrands is accurate to rounding level.
struct DrtKernel {
    size_t rows = 0, cols = 0;
    std::vector<double> re, negIm;  // row after row

    double reAt(size_t n, size_t m) const { return re[n * cols + m]; }
    double negImAt(size_t n, size_t m) const { return negIm[n * cols + m]; }
};
DrtKernel makeDrtKernel(const DrtBasis& basis, const std::vector<double>& omega);

// The roughness penalty P_ij = integral phi_i''(y) phi_j''(y) dy in closed form,
// so that x^T P x is the integral of (d^2 gamma / d(ln tau)^2)^2.
SquareMatrix drtSecondDerivativePenalty(const DrtBasis& basis);

}  // namespace quorv
