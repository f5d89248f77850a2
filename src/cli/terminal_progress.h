#pragma once

#include <iosfwd>

#include "support/poll.h"

namespace quorv::cli {

// A progress bar for long analyses, drawn on standard error only when that is a
// terminal: scripts and logs get no control characters. The bar is redrawn in place
// when the whole per cent changes and erased when the object goes.
class TerminalProgress {
public:
    // err is the command's standard error; the bar is drawn when that is a terminal.
    explicit TerminalProgress(std::ostream& err);
    ~TerminalProgress();
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;

    // The callback for the analysis; it never asks to stop (Ctrl+C does).
    ProgressPoll poll();

private:
    void show(double fraction);

    std::ostream& err_;
    bool draw_;
    int shown_ = -1;
};

}  // namespace quorv::cli
