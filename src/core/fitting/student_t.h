#pragma once

namespace quorv {

// The two-sided quantile of Student's t distribution with dof degrees of freedom:
// the t with P(|T| <= t) = probability (0.95 for a 95 % confidence interval). The
// distribution function comes from the regularised incomplete beta function by its
// continued fraction (Abramowitz and Stegun 26.5.8, 26.7.1); the quantile is found by
// bisection to the precision of a double. dof must be positive.
double studentTQuantile(double probability, double dof);

}  // namespace quorv
