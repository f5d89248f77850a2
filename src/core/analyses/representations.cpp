/*
 * Turns measured, fitted and simulated spectra into x/y point lists for the Nyquist, modulus and
 * phase views. It also builds the extra plots of -ImZ, ReZ and the two admittance parts against
 * log10 frequency. addPoint is the single mapping from a point to each view, so all three sources
 * share its formulas.
 */
#include "analyses/representations.h"

#include <algorithm>
#include <cmath>

#include "analyses/squared_modulus.h"
#include "support/constants.h"

namespace quorv {
namespace {

const RepresentationAxes kAxes[] = {
    {"-ImZ, Ohm", "ReZ, Ohm", false, false},
    {"|Z|, Ohm ", "Frequency, Hz", false, true},
    {"Phase shift, rad", "Frequency, Hz", false, true},
};

// A point with ReZ exactly 0 divides by zeroReplacement instead, so its phase is atan(s /
// replacement) rather than a division by zero.
double phase(double re, double s, double zeroReplacement) { return std::atan(s / (re == 0.0 ? zeroReplacement : re)); }

void addPoint(PlotPoints& p, Representation r, double hertz, double re, double s, double zeroReplacement)
{
    switch (r) {
    case Representation::Nyquist:
        p.x.push_back(re);
        p.y.push_back(s);
        return;
    case Representation::Modulus:
        p.x.push_back(hertz);
        p.y.push_back(modulusOf(re, s));
        return;
    case Representation::Phase:
        p.x.push_back(hertz);
        p.y.push_back(phase(re, s, zeroReplacement));
        return;
    }
}

}  // namespace

const RepresentationAxes& representationAxes(Representation representation)
{
    // The table is indexed by the enum's underlying value, so the entry order must follow that
    // value.
    return kAxes[static_cast<size_t>(representation)];
}

PlotPoints measuredPoints(const MeasuredSpectrum& spectrum, Representation representation, bool setAside)
{
    // Set-aside data uses its own replacement value for ReZ = 0 in the phase view.
    const double zero = setAside ? kPhaseZeroReplacementSetAside : kPhaseZeroReplacement;
    PlotPoints p;
    for (size_t i = 0; i < spectrum.size(); ++i)
        addPoint(p, representation, hertzFrequency(spectrum.omega[i]), spectrum.re[i], spectrum.negIm[i], zero);
    return p;
}

PlotPoints fittedPoints(const FittedSpectrum& fitted, const MeasuredSpectrum& measured, Representation representation)
{
    // The Nyquist view needs no frequency, so every fitted point is drawn. The other views take
    // their frequencies from the measured spectrum and so stop at the shorter of the two.
    const size_t n =
        representation == Representation::Nyquist ? fitted.size() : std::min(fitted.size(), measured.size());
    PlotPoints p;
    for (size_t i = 0; i < n; ++i) {
        const double hertz = representation == Representation::Nyquist ? 0.0 : hertzFrequency(measured.omega[i]);
        addPoint(p, representation, hertz, fitted.re[i], fitted.negIm[i], kPhaseZeroReplacement);
    }
    return p;
}

PlotPoints simulatedPoints(const SimulatedSpectrum& simulated, Representation representation)
{
    PlotPoints p;
    for (size_t i = 0; i < simulated.size(); ++i)
        addPoint(p, representation, simulated.freq[i], simulated.re[i], simulated.negIm[i], kPhaseZeroReplacement);
    return p;
}

PlotPoints drawnMeasuredPoints(const Workspace& ws, Representation representation)
{
    // In fragment mode the set-aside spectrum is drawn in place of the measured one.
    return ws.fragmentMode ? measuredPoints(ws.setAside, representation, true)
                           : measuredPoints(ws.measured, representation, false);
}

OtherPlotData otherPlot(const MeasuredSpectrum& spectrum, OtherPlot plot)
{
    static const char* const kTitles[] = {"-ImZ, Ohm", "ReZ, Ohm", "-ImY, S", "-ReY, S"};
    static const char* const kGuards[] = {nullptr, nullptr, "Division by zero. ImZ = 0", "Division by zero. ReZ=0"};
    OtherPlotData data{{}, kTitles[static_cast<size_t>(plot)], std::nullopt};
    for (size_t i = 0; i < spectrum.size(); ++i) {
        const double re = spectrum.re[i], s = spectrum.negIm[i];
        // |Z|^2 is kept in long double. The admittance plots use -ImZ / |Z|^2 and ReZ / |Z|^2, and
        // a point with |Z|^2 = 0 gets y = 0.
        const long double d = squaredModulus(re, s);
        double y = 0.0;
        switch (plot) {
        case OtherPlot::NegImZ:
            y = s;
            break;
        case OtherPlot::ReZ:
            y = re;
            break;
        case OtherPlot::NegImY:
            y = d == 0.0L ? 0.0 : static_cast<double>(s / d);
            break;
        case OtherPlot::ReY:
            y = d == 0.0L ? 0.0 : static_cast<double>(re / d);
            break;
        }
        // Only the two admittance plots have a guard text. It is set when any point has |Z|^2 = 0,
        // and that point is still drawn with y = 0.
        if (d == 0.0L && kGuards[static_cast<size_t>(plot)]) data.guardMessage = kGuards[static_cast<size_t>(plot)];
        // The x axis is log10 of the frequency in hertz.
        data.points.x.push_back(std::log10(hertzFrequency(spectrum.omega[i])));
        data.points.y.push_back(y);
    }
    return data;
}

}  // namespace quorv
