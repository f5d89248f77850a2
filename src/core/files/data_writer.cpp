/*
 * Builds the text of the spectrum files the program saves: a count line, then one fixed-width
 * point line per point, every line ending in CR LF. The measured, fitted and simulated writers
 * differ only in where f comes from and in point order. The Workspace overloads just pick which
 * spectra to pass. Each writer reserves room for all its point lines before appending them.
 */
#include "files/data_writer.h"

#include <algorithm>

#include "support/constants.h"
#include "text/number_format.h"

namespace quorv {
namespace {

// Room for one point line: three 23-character values, two blanks, CR LF.
constexpr std::size_t kPointLineLength = 3 * 23 + 2 + 2;

std::string countLine(std::size_t count) { return std::to_string(count) + kLineEnd; }

}  // namespace

void appendPointLine(std::string& out, double re, double negIm, double hertz)
{
    out += formatFixed23(re);
    out += ' ';
    out += formatFixed23(negIm);
    out += ' ';
    out += formatFixed23(hertz);
    out += kLineEnd;
}

std::string measuredSpectrumText(const MeasuredSpectrum& measured)
{
    std::string out = countLine(measured.size());
    // Example: 100 points reserve 7300 bytes beyond the count line.
    out.reserve(out.size() + measured.size() * kPointLineLength);
    for (std::size_t i = 0; i < measured.size(); ++i)
        appendPointLine(out, measured.re[i], measured.negIm[i], hertzFrequency(measured.omega[i]));
    return out;
}

std::string fittedSpectrumText(const FittedSpectrum& fitted, const MeasuredSpectrum& working)
{
    // Keeps both index ranges valid: 50 fitted and 48 working points give a count line of 48 and
    // 48 point lines.
    std::size_t count = std::min(fitted.size(), working.size());
    std::string out = countLine(count);
    out.reserve(out.size() + count * kPointLineLength);
    for (std::size_t i = 0; i < count; ++i)
        appendPointLine(out, fitted.re[i], fitted.negIm[i], hertzFrequency(working.omega[i]));
    return out;
}

std::optional<std::string> simulatedSpectrumText(const SimulatedSpectrum& simulated)
{
    if (simulated.empty()) return std::nullopt;
    std::string out = countLine(simulated.size());
    out.reserve(out.size() + simulated.size() * kPointLineLength);
    // i-- > 0 tests before decrementing, so i runs from size - 1 down to 0 and the loop ends
    // without an unsigned wrap being used.
    for (std::size_t i = simulated.size(); i-- > 0;)
        appendPointLine(out, simulated.re[i], simulated.negIm[i], simulated.freq[i]);
    return out;
}

std::string measuredSpectrumText(const Workspace& ws)
{
    // With fragmentMode on, setAside is written instead of measured.
    return measuredSpectrumText(ws.fragmentMode ? ws.setAside : ws.measured);
}

// The frequencies always come from ws.measured, also in fragment mode.
std::string fittedSpectrumText(const Workspace& ws) { return fittedSpectrumText(ws.fitted, ws.measured); }

std::optional<std::string> simulatedSpectrumText(const Workspace& ws) { return simulatedSpectrumText(ws.simulated); }

}  // namespace quorv
