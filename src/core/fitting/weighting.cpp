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
    const long double r2 = static_cast<long double>(R) * R, x2 = static_cast<long double>(X) * X;
    return {r2, x2, x2 + r2, pointUsable(mode, R, X)};
}

long double pointTerm(Weighting mode, double R, double X, double r, double x) {
    return pointTerm(mode, pointDivisors(mode, R, X), R, X, r, x);
}

}  // namespace quorv
