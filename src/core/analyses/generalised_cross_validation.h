#pragma once

#include <optional>

#include "analyses/drt_linear_system.h"
#include "support/poll.h"

namespace quorv {

// The range searched for the regularisation parameter, in decades.
inline constexpr double kGcvLowestLog10Lambda = -10.0;
inline constexpr double kGcvHighestLog10Lambda = 1.0;

// The generalised cross-validation score of Golub, Heath and Wahba
// (Technometrics 21 (1979) 215-223) for the unconstrained Tikhonov solution:
//   V(lambda) = rows ||design y_lambda - target||^2 / (rows - trace A(lambda))^2,
// with the influence matrix A(lambda) = design (normal + lambda penalty)^-1 design^T,
// whose trace is sum_ij [(normal + lambda penalty)^-1]_ij normal_ij. Infinite when
// the system cannot be factorised or the effective degrees of freedom run out.
double gcvScore(const DrtLinearSystem& system, double lambda);

// The lambda that minimises V: a scan over the range at half-decade steps, then a
// golden-section search in the bracket around the best scanned value. poll is
// called once per score; empty when it asked to stop.
std::optional<double> gcvLambda(const DrtLinearSystem& system, const PollCallback& poll = {});

}  // namespace quorv
