#pragma once

#include <optional>
#include <string>
#include <vector>

#include "workspace/impedance_data.h"
#include "workspace/workspace.h"

namespace quorv {

// The three representations of the main chart.
enum class Representation { Nyquist, Modulus, Phase };

// Titles and logarithmic flags that go with a representation.
struct RepresentationAxes {
    const char* leftTitle;
    const char* bottomTitle;
    bool leftLog;
    bool bottomLog;
};
const RepresentationAxes& representationAxes(Representation representation);

// The phase is arctan(-ImZ / ReZ); a ReZ of 0 is replaced by these values (the
// larger one when the set-aside spectrum is drawn), which keeps the ratio finite.
inline constexpr double kPhaseZeroReplacement = 1e-7;
inline constexpr double kPhaseZeroReplacementSetAside = 1e-6;

// The values one chart series draws, point by point in stored order.
struct PlotPoints {
    std::vector<double> x;
    std::vector<double> y;
    size_t size() const { return x.size(); }
};

// The measured spectrum: Nyquist x = ReZ, y = -ImZ; modulus x = f, y = |Z|;
// phase x = f, y = arctan(-ImZ / ReZ).
PlotPoints measuredPoints(const MeasuredSpectrum& spectrum, Representation representation, bool setAside = false);

// The fitted spectrum; in the frequency representations point k takes the
// frequency of measured point k. Points beyond the measured spectrum (possible
// after a point was deleted) have no frequency and are not drawn there.
PlotPoints fittedPoints(const FittedSpectrum& fitted, const MeasuredSpectrum& measured, Representation representation);

// The simulated spectrum, at its own frequencies in Hz.
PlotPoints simulatedPoints(const SimulatedSpectrum& simulated, Representation representation);

// What the main chart's measured series shows: the set-aside (whole) spectrum
// while fragmentary analysis is active, the measured spectrum otherwise.
PlotPoints drawnMeasuredPoints(const Workspace& ws, Representation representation);

// The plots of the "Other..." submenu: x = log10(f) of the measured spectrum.
enum class OtherPlot { NegImZ, ReZ, NegImY, ReY };
inline constexpr const char* kOtherPlotBottomTitle = "log(Frequency, Hz)";

struct OtherPlotData {
    PlotPoints points;
    const char* leftTitle;
    // The guard message of the admittance plots ("Division by zero. ImZ = 0",
    // "Division by zero. ReZ=0") when a point with ReZ = -ImZ = 0 was drawn as 0;
    // the window then shows it once and is not shown.
    std::optional<std::string> guardMessage;
};
OtherPlotData otherPlot(const MeasuredSpectrum& spectrum, OtherPlot plot);

}  // namespace quorv
