#pragma once

#include <cstddef>

namespace quorv {

// The memory an analysis may allocate for its arrays: half of the machine's physical
// memory, so that a too-large problem is refused with a message before it allocates
// instead of failing half-way or driving the machine into swap.
std::size_t defaultMemoryBudget();

}  // namespace quorv
