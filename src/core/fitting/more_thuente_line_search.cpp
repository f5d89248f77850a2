#include "fitting/more_thuente_line_search.h"

#include <algorithm>
#include <cmath>

namespace quorv {
namespace {

constexpr double p5 = 0.5;
constexpr double p66 = 0.66;
constexpr double xtrapf = 4.0;  // extrapolation factor before the minimum is bracketed

double dot(std::size_t n, std::span<const double> a, std::span<const double> b)
{
    double sum = 0.0;
    for (std::size_t j = 1; j <= n; ++j) sum += a[j] * b[j];
    return sum;
}

// The minimiser of the cubic through (stx, fx, dx) and (stp, fp, dp), as mcstep forms it:
// gamma is the root of the discriminant with the sign that gives the minimum.
struct Cubic {
    double theta, gamma;
};

Cubic cubicThrough(double stx, double fx, double dx, double stp, double fp, double dp, bool clampDiscriminant)
{
    const double theta = 3.0 * (fx - fp) / (stp - stx) + dx + dp;
    const double s = std::max({std::fabs(theta), std::fabs(dx), std::fabs(dp)});
    double discriminant = (theta / s) * (theta / s) - (dx / s) * (dp / s);
    if (clampDiscriminant) discriminant = std::max(0.0, discriminant);
    return {theta, s * std::sqrt(discriminant)};
}

}  // namespace

int mcstep(double& stx, double& fx, double& dx, double& sty, double& fy, double& dy, double& stp, double fp, double dp,
           bool& brackt, double stpmin, double stpmax)
{
    // Check the input for errors.
    if ((brackt && (stp <= std::min(stx, sty) || stp >= std::max(stx, sty))) || dx * (stp - stx) >= 0.0 ||
        stpmax < stpmin)
        return 0;
    const double sgnd = dp * (dx / std::fabs(dx));  // the sign of dp against dx
    int info = 0;
    bool bound = false;
    double stpf = 0.0;
    if (fp > fx) {
        // Case 1: a higher function value. The minimum is bracketed; the cubic step is
        // taken when it is closer to stx than the quadratic step, else their average.
        info = 1;
        bound = true;
        Cubic c = cubicThrough(stx, fx, dx, stp, fp, dp, false);
        if (stp < stx) c.gamma = -c.gamma;
        const double p = (c.gamma - dx) + c.theta;
        const double q = ((c.gamma - dx) + c.gamma) + dp;
        const double r = p / q;
        const double stpc = stx + r * (stp - stx);
        const double stpq = stx + ((dx / ((fx - fp) / (stp - stx) + dx)) / 2.0) * (stp - stx);
        stpf = std::fabs(stpc - stx) < std::fabs(stpq - stx) ? stpc : stpc + (stpq - stpc) / 2.0;
        brackt = true;
    } else if (sgnd < 0.0) {
        // Case 2: a lower value and derivatives of opposite sign. The minimum is
        // bracketed; the step farther from stp of the cubic and the secant is taken.
        info = 2;
        bound = false;
        Cubic c = cubicThrough(stx, fx, dx, stp, fp, dp, false);
        if (stp > stx) c.gamma = -c.gamma;
        const double p = (c.gamma - dp) + c.theta;
        const double q = ((c.gamma - dp) + c.gamma) + dx;
        const double r = p / q;
        const double stpc = stp + r * (stx - stp);
        const double stpq = stp + (dp / (dp - dx)) * (stx - stp);
        stpf = std::fabs(stpc - stp) > std::fabs(stpq - stp) ? stpc : stpq;
        brackt = true;
    } else if (std::fabs(dp) < std::fabs(dx)) {
        // Case 3: a lower value, derivatives of the same sign, and the magnitude of the
        // derivative decreases. The cubic step is used only when the cubic tends to
        // infinity in the direction of the step or its minimum lies beyond stp;
        // otherwise it is stpmin or stpmax. Of it and the secant step the one closer to
        // stp is taken when the minimum is bracketed, else the farther one.
        info = 3;
        bound = true;
        Cubic c = cubicThrough(stx, fx, dx, stp, fp, dp, true);
        if (stp > stx) c.gamma = -c.gamma;
        const double p = (c.gamma - dp) + c.theta;
        const double q = (c.gamma + (dx - dp)) + c.gamma;
        const double r = p / q;
        double stpc = 0.0;
        if (r < 0.0 && c.gamma != 0.0)
            stpc = stp + r * (stx - stp);
        else if (stp > stx)
            stpc = stpmax;
        else
            stpc = stpmin;
        const double stpq = stp + (dp / (dp - dx)) * (stx - stp);
        if (brackt)
            stpf = std::fabs(stp - stpc) < std::fabs(stp - stpq) ? stpc : stpq;
        else
            stpf = std::fabs(stp - stpc) > std::fabs(stp - stpq) ? stpc : stpq;
    } else {
        // Case 4: a lower value, derivatives of the same sign, and the magnitude of the
        // derivative does not decrease. Unbracketed the step is stpmin or stpmax, else
        // the cubic step through stp and sty.
        info = 4;
        bound = false;
        if (brackt) {
            // theta = 3 (fp - fy) / (sty - stp) + dy + dp, the cubic through sty and stp.
            Cubic c = cubicThrough(sty, fy, dy, stp, fp, dp, false);
            if (stp > sty) c.gamma = -c.gamma;
            const double p = (c.gamma - dp) + c.theta;
            const double q = ((c.gamma - dp) + c.gamma) + dy;
            const double r = p / q;
            stpf = stp + r * (sty - stp);
        } else {
            stpf = stp > stx ? stpmax : stpmin;
        }
    }
    // Update the interval of uncertainty; independent of the new step and of the case.
    if (fp > fx) {
        sty = stp;
        fy = fp;
        dy = dp;
    } else {
        if (sgnd < 0.0) {
            sty = stx;
            fy = fx;
            dy = dx;
        }
        stx = stp;
        fx = fp;
        dx = dp;
    }
    // The new step, safeguarded.
    stpf = std::min(stpmax, stpf);
    stpf = std::max(stpmin, stpf);
    stp = stpf;
    if (brackt && bound) {
        if (sty > stx)
            stp = std::min(stx + p66 * (sty - stx), stp);
        else
            stp = std::max(stx + p66 * (sty - stx), stp);
    }
    return info;
}

int mcsrch(std::size_t n, std::vector<double>& x, double& f, std::vector<double>& g, std::span<const double> s,
           double& stp, const MoreThuenteSettings& settings, int& nfev, std::vector<double>& wa,
           const FunctionGradient& fg)
{
    const double ftol = settings.ftol, gtol = settings.gtol, xtol = settings.xtol;
    const double stpmin = settings.stpmin, stpmax = settings.stpmax;
    const int maxfev = settings.maxfev;
    nfev = 0;
    if (n == 0 || stp <= 0.0 || ftol < 0.0 || gtol < 0.0 || xtol < 0.0 || stpmin < 0.0 || stpmax < stpmin ||
        maxfev <= 0)
        return 0;
    // The initial gradient in the search direction; s must be a descent direction.
    const double dginit = dot(n, g, s);
    if (!(dginit < 0.0)) return 0;
    bool brackt = false;
    bool stage1 = true;
    int infoc = 1;
    const double finit = f;
    const double dgtest = ftol * dginit;
    double width = stpmax - stpmin;
    double width1 = width / p5;
    wa = x;
    // stx, fx, dgx: the best step so far; sty, fy, dgy: the other end of the interval of
    // uncertainty; stp, f, dg: the current step.
    double stx = 0.0, fx = finit, dgx = dginit;
    double sty = 0.0, fy = finit, dgy = dginit;
    for (;;) {
        // The bounds of the step from the present interval of uncertainty.
        double stmin = 0.0, stmax = 0.0;
        if (brackt) {
            stmin = std::min(stx, sty);
            stmax = std::max(stx, sty);
        } else {
            stmin = stx;
            stmax = stp + xtrapf * (stp - stx);
        }
        stp = std::max(stp, stpmin);
        stp = std::min(stp, stpmax);
        // On an unusual end the step is the lowest point obtained so far.
        if ((brackt && (stp <= stmin || stp >= stmax)) || nfev >= maxfev - 1 || infoc == 0 ||
            (brackt && stmax - stmin <= xtol * stmax))
            stp = stx;
        for (std::size_t j = 1; j <= n; ++j) x[j] = wa[j] + stp * s[j];
        fg(x, f, g);
        int info = 0;
        ++nfev;
        const double dg = dot(n, g, s);
        const double ftest1 = finit + stp * dgtest;
        // Tests for convergence.
        if ((brackt && (stp <= stmin || stp >= stmax)) || infoc == 0) info = 6;
        if (stp == stpmax && f <= ftest1 && dg <= dgtest) info = 5;
        if (stp == stpmin && (f > ftest1 || dg >= dgtest)) info = 4;
        if (nfev >= maxfev) info = 3;
        if (brackt && stmax - stmin <= xtol * stmax) info = 2;
        if (f <= ftest1 && std::fabs(dg) <= gtol * (-dginit)) info = 1;
        if (info != 0) return info;
        // In the first stage a step is sought at which the modified function has a
        // non-positive value and a non-negative derivative.
        if (stage1 && f <= ftest1 && dg >= std::min(ftol, gtol) * dginit) stage1 = false;
        if (stage1 && f <= fx && f > ftest1) {
            // The modified function predicts the step: a lower value has been found but
            // the decrease is not sufficient.
            double fm = f - stp * dgtest;
            double fxm = fx - stx * dgtest;
            double fym = fy - sty * dgtest;
            double dgm = dg - dgtest;
            double dgxm = dgx - dgtest;
            double dgym = dgy - dgtest;
            infoc = mcstep(stx, fxm, dgxm, sty, fym, dgym, stp, fm, dgm, brackt, stmin, stmax);
            fx = fxm + stx * dgtest;
            fy = fym + sty * dgtest;
            dgx = dgxm + dgtest;
            dgy = dgym + dgtest;
        } else {
            infoc = mcstep(stx, fx, dgx, sty, fy, dgy, stp, f, dg, brackt, stmin, stmax);
        }
        // Force a sufficient decrease in the size of the interval of uncertainty.
        if (brackt) {
            if (std::fabs(sty - stx) >= p66 * width1) stp = stx + p5 * (sty - stx);
            width1 = width;
            width = std::fabs(sty - stx);
        }
    }
}

}  // namespace quorv
