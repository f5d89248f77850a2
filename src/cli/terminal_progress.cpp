/*
 * Draws a text progress bar on standard error from the analysis' poll callback, redrawing it only
 * when the whole percentage changes.
 */
#include "terminal_progress.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

namespace quorv::cli {
namespace {

constexpr int kBarWidth = 40;

}  // namespace

TerminalProgress::TerminalProgress(std::ostream& err) : err_(err), draw_(isatty(STDERR_FILENO) == 1) {}

TerminalProgress::~TerminalProgress()
{
    // The kBarWidth + 8 blanks cover the longest line: "[", 40 cells, "] " and "100 %".
    if (draw_ && shown_ >= 0) err_ << '\r' << std::string(kBarWidth + 8, ' ') << '\r' << std::flush;
}

ProgressPoll TerminalProgress::poll()
{
    return [this](double fraction) {
        show(fraction);
        return false;
    };
}

void TerminalProgress::show(double fraction)
{
    if (!draw_ || !(fraction >= 0.0)) return;
    // A fraction of 0.257 floors to 25 %, which fills 25 * 40 / 100 = 10 cells; fractions above 1
    // stay at 100.
    const int percent = std::min(100, static_cast<int>(std::floor(fraction * 100.0)));
    if (percent == shown_) return;
    shown_ = percent;
    const int filled = percent * kBarWidth / 100;
    err_ << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
         << std::string(static_cast<std::size_t>(kBarWidth - filled), ' ') << "] " << percent << " %" << std::flush;
}

}  // namespace quorv::cli
