#pragma once

#include <cstddef>

#include "workspace/workspace.h"

namespace quorv {

// Fragmentary analysis: the measured spectrum of the workspace is restricted to
// the set-aside points p1 - 1 ... p2 - 1, where p1 < p2 are the positions of the
// lower and upper bound (the two scroll bars, counting from 1 over the whole
// spectrum). The whole spectrum waits in the workspace's set-aside spectrum;
// every analysis sees only the fragment.
class FragmentSelection {
public:
    int lower() const { return lower_; }  // p1; 1 when fragmentary analysis is not active
    int upper() const { return upper_; }  // p2

    // Sets the whole spectrum aside with the bounds at its ends. A spectrum of
    // fewer than two points has no fragment with p1 < p2: that raises a message.
    void start(Workspace& ws);

    // Moves one bound, clamped to 1 ... N_full. When the bounds would meet or
    // cross, the other bound gives way: the lower handler sets p1 = p2 - 1, the
    // upper one p2 = p1 + 1. Rebuilds the working spectrum and marks the
    // residuals as stale. Nothing happens while fragmentary analysis is not active.
    void moveLower(Workspace& ws, int position);
    void moveUpper(Workspace& ws, int position);

    // Ends fragmentary analysis: the whole spectrum returns, p1 becomes 1, the
    // recorded bounds of the last fit are reset, and a fitted spectrum that does
    // not match the whole spectrum in length is cleared.
    void end(Workspace& ws);

private:
    // Bounds that do not fit the set-aside spectrum (fragmentary analysis started
    // elsewhere, for example by the project reader) are taken as its ends.
    void adopt(const Workspace& ws);
    void rebuild(Workspace& ws) const;

    int lower_ = 1;
    int upper_ = 0;
};

// Deletes measured point k. Refused (false, nothing changes) while fragmentary
// analysis is active, when the spectrum holds two points or fewer, or when k is
// not a point. The fitted and simulated spectra are not changed.
bool deleteMeasuredPoint(Workspace& ws, size_t k);

}  // namespace quorv
