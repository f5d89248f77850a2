#include "fitting/weighting.h"

namespace quorv {

bool validWeighting(int mode) { return mode >= 1 && mode <= 4; }

bool pointUsable(Weighting mode, double R, double X) {
    const long double r2 = static_cast<long double>(R) * R;
    const long double x2 = static_cast<long double>(X) * X;
    switch (mode) {
    case Weighting::Unweighted:
        return true;
    case Weighting::Parametric:
        return r2 != 0.0L && x2 != 0.0L;
    case Weighting::Amplitude:
    case Weighting::Customized:
        break;
    }
    return r2 + x2 != 0.0L;
}

PointDivisors pointDivisors(Weighting mode, double R, double X) {
    return {static_cast<long double>(R) * R, static_cast<long double>(X) * X, pointUsable(mode, R, X)};
}

long double pointTerm(Weighting mode, const PointDivisors& d, double R, double X, double r, double x) {
    if (!d.usable) return 0.0L;
    const long double a = static_cast<long double>(R) - r;
    const long double b = static_cast<long double>(X) - x;
    switch (mode) {
    case Weighting::Unweighted:
        return a * a + b * b;
    case Weighting::Parametric:
        return a * a / d.r2 + b * b / d.x2;
    case Weighting::Amplitude:
    case Weighting::Customized:
        break;
    }
    return (a * a + b * b) / (d.x2 + d.r2);
}

long double pointTerm(Weighting mode, double R, double X, double r, double x) {
    return pointTerm(mode, pointDivisors(mode, R, X), R, X, r, x);
}

}  // namespace quorv
