/*
 * Builds the data of the fit residuals window and its two "Save Data" texts. computeFitResiduals
 * pairs the points the main chart draws with the fitted points and also takes residuals relative
 * to |Z| straight from the spectra. The two save functions only read the FitResiduals it fills.
 */
#include "analyses/residuals.h"

#include <algorithm>
#include <cmath>

#include "analyses/analysis_input.h"
#include "analyses/save_data.h"
#include "support/constants.h"

namespace quorv {
namespace {

const char* leftTitleOf(Representation r)
{
    switch (r) {
    case Representation::Nyquist:
        return "Residuals (ImZ), %";
    case Representation::Modulus:
        return "Residuals (|Z|), %";
    case Representation::Phase:
        return "Residuals (theta), %";
    }
    return "";
}

}  // namespace

FitResiduals computeFitResiduals(const Workspace& ws, const FragmentSelection& fragment, Representation representation)
{
    FitResiduals r;
    r.representation = representation;
    r.leftTitle = leftTitleOf(representation);
    r.rightTitle = representation == Representation::Nyquist ? "Residuals (ReZ), %" : "";
    const PlotPoints m = drawnMeasuredPoints(ws, representation);
    const PlotPoints c = fittedPoints(ws.fitted, ws.measured, representation);
    // In fragment mode the drawn measured series is the whole set-aside spectrum, so fitted point
    // k pairs with drawn point lower - 1 + k; with lower 5, k = 0 pairs with j = 4.
    const size_t offset = ws.fragmentMode ? static_cast<size_t>(fragment.lower() - 1) : 0;
    size_t n = std::min(ws.measured.size(), c.size());
    // The guard gives no residuals instead of an underflowed size_t when the drawn series ends
    // before the offset.
    n = std::min(n, m.size() > offset ? m.size() - offset : 0);
    for (size_t k = 0; k < n; ++k) {
        const size_t j = offset + k;
        r.frequency.push_back(hertzFrequency(ws.measured.omega[k]));
        if (representation == Representation::Nyquist) {
            r.deltaRe.push_back(relativeDeviationPercent(m.x[j] - c.x[k], m.x[j], r.undefinedResiduals));
            r.deltaIm.push_back(relativeDeviationPercent(m.y[j] - c.y[k], m.y[j], r.undefinedResiduals));
        } else {
            r.delta.push_back(relativeDeviationPercent(m.y[j] - c.y[k], m.y[j], r.undefinedResiduals));
        }
        const double re = ws.measured.re[k], negIm = ws.measured.negIm[k];
        const double modulus = std::hypot(re, negIm);
        size_t ignored = 0;  // a point of |Z| = 0 is counted once above
        r.modulusRe.push_back(relativeDeviationPercent(re - ws.fitted.re[k], modulus, ignored));
        // negIm is -ImZ, so fitted negIm minus measured negIm equals measured ImZ minus fitted
        // ImZ, the same sign rule as modulusRe.
        r.modulusIm.push_back(relativeDeviationPercent(ws.fitted.negIm[k] - negIm, modulus, ignored));
    }
    return r;
}

std::string fitResidualsSaveData(const FitResiduals& residuals)
{
    std::string out;
    if (!residuals.deltaIm.empty()) {
        out += headerLine("Freq dIm dRe");
        // frequency is pushed in step with every residual, so index i matches in both series.
        for (size_t i = 0; i < residuals.deltaIm.size(); ++i)
            out += fixedDataLine({residuals.frequency[i], residuals.deltaIm[i], residuals.deltaRe[i]});
    }
    if (!residuals.delta.empty()) {
        out += headerLine("Freq delta");
        for (size_t i = 0; i < residuals.delta.size(); ++i)
            out += fixedDataLine({residuals.frequency[i], residuals.delta[i]});
    }
    return out;
}

std::string modulusResidualsSaveData(const FitResiduals& residuals)
{
    std::string out;
    if (residuals.modulusRe.empty()) return out;
    out += headerLine("Freq dRe/|Z| dIm/|Z|");
    for (size_t i = 0; i < residuals.modulusRe.size(); ++i)
        out += fixedDataLine({residuals.frequency[i], residuals.modulusRe[i], residuals.modulusIm[i]});
    return out;
}

}  // namespace quorv
