#pragma once

#include <functional>

namespace quorv {

// Long loops (minimisers, error estimate, Kramers-Kronig tests) call this at their
// fixed points so that the caller can let pending window events run. It returns
// true when the user asked to stop. The core itself knows no window.
using PollCallback = std::function<bool()>;

// Calls poll when one was given; a missing callback never stops.
inline bool pollStop(const PollCallback& poll) { return poll ? poll() : false; }

// The analyses' form of the poll: it also says how far the work is, as the fraction
// done (0 ... 1), so that a window can show a progress bar.
using ProgressPoll = std::function<bool(double fraction)>;

inline bool progressStop(const ProgressPoll& poll, double fraction) { return poll ? poll(fraction) : false; }

// The part [from, to] of a caller's progress: one step of a longer analysis reports
// 0 ... 1 of its own work, the caller shows it within its range.
inline ProgressPoll progressRange(const ProgressPoll& poll, double from, double to)
{
    if (!poll) return {};
    return [poll, from, to](double fraction) { return poll(from + (to - from) * fraction); };
}

}  // namespace quorv
