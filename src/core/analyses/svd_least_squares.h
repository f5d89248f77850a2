#pragma once

#include <optional>
#include <vector>

#include "analyses/design_array.h"
#include "support/poll.h"

namespace quorv {

// Relative size below which a singular value counts as zero: the threshold is
// t = M * max_j |w_j| * kSvdThresholdFactor.
inline constexpr double kSvdThresholdFactor = 5e-16;

// Least-squares solution of A x = b by singular value decomposition, where A is
// the n x m block of design (rows 1 ... n, columns 1 ... m) and b its column m + 1.
// design is not changed; the solver works on its own copy. coefficients is resized
// to m + 1 and receives x in entries 1 ... m (entry 0 unused).
//
// Singular values with |w_j| <= t are treated as zero: their terms are dropped
// from x = V diag(1/w) U^T b. The result is true when every singular value was
// used and false when at least one was dropped; it is empty when poll asked to
// stop (coefficients are then unset).
std::optional<bool> SvdLeastSquares(const DesignArray& design, int n, int m, std::vector<double>& coefficients,
                                    const PollCallback& poll = {});

}  // namespace quorv
