/*
 * Runs fragmentary analysis on a Workspace by keeping the whole spectrum in ws.setAside and
 * rebuilding ws.measured as the slice between the 1-based inclusive bounds lower_ and upper_.
 * start copies the spectrum aside and sets the flag, moveLower and moveUpper reshape the slice,
 * and end moves the whole spectrum back. The move handlers call adopt first, so bounds left over
 * from an earlier session or from start being skipped are repaired before use. deleteMeasuredPoint
 * stays out of fragment mode so ws.measured and ws.setAside never disagree.
 */
#include "analyses/fragment.h"

#include <algorithm>

#include "support/error.h"

namespace quorv {

void FragmentSelection::start(Workspace& ws)
{
    // A second start keeps the existing set-aside spectrum and bounds instead of setting the
    // fragment aside as if it were the whole.
    if (ws.fragmentMode) return;
    if (ws.measured.size() < 2) throw Error("Fragmentary analysis needs at least two points");
    // The copy must exist before rebuild, which reads only ws.setAside.
    ws.setAside = ws.measured;
    ws.fragmentMode = true;
    lower_ = 1;
    upper_ = static_cast<int>(ws.setAside.size());
    rebuild(ws);
}

void FragmentSelection::adopt(const Workspace& ws)
{
    const int n = static_cast<int>(ws.setAside.size());
    // upper_ is 0 after end or before any start, so it becomes n here; with 10 points that gives
    // upper_ = 10 and lower_ clamped to 1 ... 9.
    if (upper_ < 2 || upper_ > n) upper_ = n;
    lower_ = std::clamp(lower_, 1, std::max(1, upper_ - 1));
}

void FragmentSelection::moveLower(Workspace& ws, int position)
{
    if (!ws.fragmentMode || ws.setAside.size() < 2) return;
    adopt(ws);
    lower_ = std::clamp(position, 1, static_cast<int>(ws.setAside.size()));
    // With upper_ = 5 and position 7, lower_ is clamped to 7 and then set to 4.
    if (lower_ >= upper_) lower_ = upper_ - 1;
    rebuild(ws);
}

void FragmentSelection::moveUpper(Workspace& ws, int position)
{
    if (!ws.fragmentMode || ws.setAside.size() < 2) return;
    adopt(ws);
    upper_ = std::clamp(position, 1, static_cast<int>(ws.setAside.size()));
    if (upper_ <= lower_) upper_ = lower_ + 1;
    rebuild(ws);
}

void FragmentSelection::end(Workspace& ws)
{
    if (!ws.fragmentMode) return;
    ws.measured = std::move(ws.setAside);
    // Clearing explicitly leaves set-aside empty rather than in a moved-from state.
    ws.setAside.clear();
    ws.fragmentMode = false;
    lower_ = 1;
    upper_ = 0;
    ws.fragmentLow = 0;
    ws.fragmentHigh = 0;
    // A fit made on the fragment has the fragment's length, so it cannot be drawn against the
    // whole spectrum.
    if (ws.fitted.size() != ws.measured.size()) ws.fitted.clear();
}

void FragmentSelection::rebuild(Workspace& ws) const
{
    // lower_ = 2 and upper_ = 4 copy set-aside indices 1 ... 3, three points.
    const auto first = static_cast<size_t>(lower_ - 1);
    const auto last = static_cast<size_t>(upper_ - 1);
    const MeasuredSpectrum& all = ws.setAside;
    MeasuredSpectrum& part = ws.measured;
    part.omega.assign(all.omega.begin() + first, all.omega.begin() + last + 1);
    part.re.assign(all.re.begin() + first, all.re.begin() + last + 1);
    part.negIm.assign(all.negIm.begin() + first, all.negIm.begin() + last + 1);
    ws.residualsStale = true;
}

bool deleteMeasuredPoint(Workspace& ws, size_t k)
{
    MeasuredSpectrum& s = ws.measured;
    // Deleting from the fragment would leave ws.setAside holding a point the working spectrum no
    // longer has.
    if (ws.fragmentMode || s.size() <= 2 || k >= s.size()) return false;
    const auto at = static_cast<std::ptrdiff_t>(k);
    s.omega.erase(s.omega.begin() + at);
    s.re.erase(s.re.begin() + at);
    s.negIm.erase(s.negIm.begin() + at);
    return true;
}

}  // namespace quorv
