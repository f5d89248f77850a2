#include "support/memory_budget.h"

#include <unistd.h>

namespace quorv {

std::size_t defaultMemoryBudget()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    // Unknown: assume a small machine rather than none.
    if (pages <= 0 || pageSize <= 0) return std::size_t{1} << 31;
    return static_cast<std::size_t>(pages) / 2 * static_cast<std::size_t>(pageSize);
}

}  // namespace quorv
