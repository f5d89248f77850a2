#include "fitting/student_t.h"

#include <cmath>

namespace quorv {
namespace {

// The continued fraction of the incomplete beta function (modified Lentz method): the
// even and odd terms d_2m and d_2m+1 of A&S 26.5.8 in turn.
double betaFraction(double a, double b, double x)
{
    constexpr double tiny = 1e-300;
    auto guard = [](double v) { return std::fabs(v) < tiny ? tiny : v; };
    double c = 1.0, d = 1.0 / guard(1.0 - (a + b) * x / (a + 1.0));
    double h = d;
    for (int m = 1; m <= 300; ++m) {
        const double m2 = 2.0 * m;
        const double even = m * (b - m) * x / ((a - 1.0 + m2) * (a + m2));
        d = 1.0 / guard(1.0 + even * d);
        c = guard(1.0 + even / c);
        h *= d * c;
        const double odd = -(a + m) * (a + b + m) * x / ((a + m2) * (a + 1.0 + m2));
        d = 1.0 / guard(1.0 + odd * d);
        c = guard(1.0 + odd / c);
        const double change = d * c;
        h *= change;
        if (std::fabs(change - 1.0) < 1e-16) break;
    }
    return h;
}

// I_x(a, b), the regularised incomplete beta function.
double incompleteBeta(double a, double b, double x)
{
    if (x <= 0.0) return 0.0;
    if (x >= 1.0) return 1.0;
    const double front =
        std::exp(std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) + a * std::log(x) + b * std::log1p(-x));
    if (x < (a + 1.0) / (a + b + 2.0)) return front * betaFraction(a, b, x) / a;
    return 1.0 - front * betaFraction(b, a, 1.0 - x) / b;
}

// P(|T| <= t) for t >= 0.
double twoSidedProbability(double t, double dof) { return 1.0 - incompleteBeta(dof / 2.0, 0.5, dof / (dof + t * t)); }

}  // namespace

double studentTQuantile(double probability, double dof)
{
    double lo = 0.0, hi = 1.0;
    while (twoSidedProbability(hi, dof) < probability && hi < 1e12) hi *= 2.0;
    for (int i = 0; i < 200 && hi - lo > 1e-15 * hi; ++i) {
        const double mid = 0.5 * (lo + hi);
        (twoSidedProbability(mid, dof) < probability ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

}  // namespace quorv
