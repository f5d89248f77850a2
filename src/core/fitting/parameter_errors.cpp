#include "fitting/parameter_errors.h"

#include <cmath>
#include <optional>

#include "support/error.h"
#include "text/number_format.h"

namespace quorv {
namespace {

struct FormulaFailure {};

// The departure function G for one parameter search.
class Departure {
public:
    Departure(PlainEvaluator& evaluator, const MeasuredSpectrum& measured, Weighting mode, std::size_t parameters,
              double s0)
        : evaluator_(evaluator),
          measured_(measured),
          mode_(mode),
          dof_(static_cast<long double>(measured.size() - parameters)),
          s0_(s0),
          u_(0.999L * static_cast<long double>(parameters) / dof_)
    {}

    long double operator()(std::span<const double> theta) const
    {
        long double q = 0.0L;
        for (std::size_t j = 0; j < measured_.size(); ++j) {
            const std::optional<Impedance> z = evaluator_.evaluate(theta, measured_.omega[j]);
            if (!z) throw FormulaFailure{};
            q += pointTerm(mode_, measured_.re[j], measured_.negIm[j], z->re, z->x);
        }
        return std::fabs(s0_ - q / dof_) - u_ * s0_;
    }

private:
    PlainEvaluator& evaluator_;
    const MeasuredSpectrum& measured_;
    Weighting mode_;
    long double dof_;
    long double s0_;
    long double u_;
};

bool sameSign(long double a, long double b) { return (a < 0 && b < 0) || (a > 0 && b > 0); }

// The relative error of parameter i as cell text, or "###".
std::string parameterError(const Departure& g, std::span<const double> fitted, std::size_t i)
{
    const double fittedValue = fitted[i];
    if (fittedValue == 0.0) return kUnknownError;  // 0 + 0.1 * 0 never leaves 0
    std::vector<double> trial(fitted.begin(), fitted.end());
    long double gLo = g(trial);

    // Grow by 10 % steps until the departure turns positive; the first step is always taken.
    long double gTrial = 0.0L;
    do {
        const double previous = trial[i];
        trial[i] = trial[i] + 0.1 * trial[i];
        // A subnormal value too small to grow by a tenth would be tried for ever.
        if (trial[i] == previous || !(15.0 * fittedValue >= trial[i])) return kUnknownError;
        gTrial = g(trial);
    } while (!(gTrial > 0.0L));

    // Bisect the bracket [fitted, grown] on the sign of G.
    double lo = fittedValue, hi = trial[i];
    while (std::fabs((lo - hi) / (hi + lo)) > 1e-6) {
        const double mid = (hi + lo) / 2.0;
        // Subnormal values can leave no double between the two ends before the width
        // falls below 1e-6: the bracket is as narrow as it can get.
        if (mid == lo || mid == hi) break;
        trial[i] = mid;
        const long double gMid = g(trial);
        if (sameSign(gLo, gMid)) {
            lo = mid;
            gLo = gMid;
        } else {
            hi = mid;
        }
    }
    const double mid = (hi + lo) / 2.0;
    const double e = std::fabs(fittedValue - mid) / fittedValue;
    return formatShort(100.0 * e, '.');  // the table always shows "."
}

}  // namespace

ParameterErrorEstimate estimateParameterErrors(PlainEvaluator& evaluator, const MeasuredSpectrum& measured,
                                               Weighting mode, std::span<const double> fitted, double s0,
                                               FitControl& control)
{
    ParameterErrorEstimate estimate;
    estimate.texts.assign(fitted.size(), kUnknownError);
    const Departure g(evaluator, measured, mode, fitted.size(), s0);
    for (std::size_t i = 0; i < fitted.size(); ++i) {
        control.letEventsRun();
        try {
            estimate.texts[i] = parameterError(g, fitted, i);
        } catch (const FormulaFailure&) {
            estimate.formulaError = true;
            break;
        } catch (const Error&) {
            // An arithmetic fault far from the fit (a value 15 times the fitted one, say)
            // leaves this parameter's error unknown; the fit itself stands.
            estimate.texts[i] = kUnknownError;
        }
    }
    return estimate;
}

}  // namespace quorv
