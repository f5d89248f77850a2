#pragma once

#include <functional>

namespace quorv {

// Long loops (minimisers, error estimate, Kramers-Kronig tests) call this at their
// fixed points so that the caller can let pending window events run. It returns
// true when the user asked to stop. The core itself knows no window.
using PollCallback = std::function<bool()>;

// Calls poll when one was given; a missing callback never stops.
inline bool pollStop(const PollCallback& poll) { return poll ? poll() : false; }

}  // namespace quorv
