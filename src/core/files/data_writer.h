#pragma once

#include <optional>
#include <string>

#include "workspace/impedance_data.h"
#include "workspace/workspace.h"

namespace quorv {

// Line end of every file the program writes.
inline constexpr const char* kLineEnd = "\r\n";

// One point line of spectrum and project files: Z', -Z'' and f in Hz, each in the
// fixed 23-character form, separated by one blank, then the line end.
void appendPointLine(std::string& out, double re, double negIm, double hertz);

// The spectrum file layout, which the data reader loads again: the point count in
// plain digits, then one point line per point. Nothing else.

// "Save Spectrum": the measured spectrum in stored order, f = omega / (2 pi).
// During fragmentary analysis the caller passes the set-aside (whole) spectrum.
std::string measuredSpectrumText(const MeasuredSpectrum& measured);

// "Save Fitted Spectrum": the fitted Z', -Z'' with f of the working measured point
// of the same index. The count line always equals the number of point lines, so
// the file reads back as it was written; points beyond the shorter of the two
// spectra are not written (the two normally have the same length).
std::string fittedSpectrumText(const FittedSpectrum& fitted, const MeasuredSpectrum& working);

// "Save Simulated Spectrum": the simulated points from the last to the first (the
// simulation runs upwards in frequency, so the file runs downwards), f already in
// Hz. An empty simulated spectrum gives no text: the caller creates no file.
std::optional<std::string> simulatedSpectrumText(const SimulatedSpectrum& simulated);

// The three commands on the workspace: "Save Spectrum" writes the whole spectrum
// during fragmentary analysis, "Save Fitted Spectrum" the fit of the fragment at
// the fragment's frequencies.
std::string measuredSpectrumText(const Workspace& ws);
std::string fittedSpectrumText(const Workspace& ws);
std::optional<std::string> simulatedSpectrumText(const Workspace& ws);

}  // namespace quorv
