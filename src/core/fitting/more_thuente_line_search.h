#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <vector>

namespace quorv {

// The line search of J. J. More and D. J. Thuente ("Line search algorithms with
// guaranteed sufficient decrease", ACM TOMS 20, 1994) in the form of the routines mcsrch
// and mcstep that accompany Nocedal's L-BFGS: a step satisfying the sufficient decrease
// and the curvature conditions, found by safeguarded cubic and quadratic interpolation
// inside an interval of uncertainty. Vectors are indexed from 1 (entry 0 unused).

struct MoreThuenteSettings {
    double ftol = 1e-4;   // sufficient decrease
    double gtol = 0.9;    // curvature condition
    double xtol = 5e-14;  // relative width of the interval of uncertainty: 100 x machep
    double stpmin = 1e-20;
    double stpmax = 1e20;
    int maxfev = 20;  // function evaluations per search
};

// f and g at x (indices 1 ... n).
using FunctionGradient = std::function<void(const std::vector<double>& x, double& f, std::vector<double>& g)>;

// mcsrch. In: x, f = f(x), g = g(x), the direction s (s[1 ... n]) and the first step stp.
// Out: x = x0 + stp s with f and g there. wa holds x0 (n + 1 entries). Returns info:
//   0  improper input (n <= 0, stp <= 0, a negative tolerance, stpmax < stpmin,
//      maxfev <= 0) or s is not a descent direction;
//   1  the sufficient decrease and the directional derivative conditions hold;
//   2  the interval of uncertainty is narrower than xtol;
//   3  maxfev evaluations;
//   4  the step is at stpmin;  5  the step is at stpmax;
//   6  rounding errors prevent further progress, or xtol is too small.
int mcsrch(std::size_t n, std::vector<double>& x, double& f, std::vector<double>& g, std::span<const double> s,
           double& stp, const MoreThuenteSettings& settings, int& nfev, std::vector<double>& wa,
           const FunctionGradient& fg);

// mcstep: one safeguarded step of the interval of uncertainty [stx, sty] with the trial
// step stp (function values fx, fy, fp and derivatives dx, dy, dp). Updates the interval
// and stp; returns info 1 ... 4 (the case taken), or 0 for improper input.
int mcstep(double& stx, double& fx, double& dx, double& sty, double& fy, double& dy, double& stp, double fp, double dp,
           bool& brackt, double stpmin, double stpmax);

}  // namespace quorv
