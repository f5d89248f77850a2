#pragma once

#include <vector>

#include "analyses/design_array.h"
#include "support/poll.h"

namespace quorv {

// The most QR sweeps spent on one singular value. A value that has not converged
// after them is kept as reached; the decomposition goes on without a message.
inline constexpr int kSvdMaxIterations = 30;

// Singular value decomposition A = U diag(w) V^T of the m x n block of a
// (rows 1 ... m, columns 1 ... n), by the Golub-Reinsch method: Householder
// reduction to bidiagonal form, accumulation of the right-hand and left-hand
// transformations, then implicitly shifted QR sweeps on the bidiagonal form.
// The arrangement is that of the published 1-based svdcmp routine (Numerical
// Recipes, 2nd ed., section 2.6), whose names the code keeps: rv1 is the
// superdiagonal, anorm the norm estimate that decides negligible entries.
//
// On return a holds U in its first n columns (other columns are untouched),
// w[1 ... n] the singular values (not sorted, non-negative when converged) and
// v the n x n matrix V. poll is called once per outer step; when it asks to stop
// the function returns false and the outputs are incomplete.
bool svdDecompose(DesignArray& a, int m, int n, std::vector<double>& w, DesignArray& v, const PollCallback& poll = {});

// sqrt(a^2 + b^2) without destructive overflow or underflow; 0 for two zeros.
double svdHypotenuse(double a, double b);

}  // namespace quorv
