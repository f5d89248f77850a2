#pragma once

#include <cstddef>
#include <span>

#include "fitting/column_matrix.h"

namespace quorv {

// MINPACK lmpar: determines the Levenberg-Marquardt parameter par such that the solution
// x of  A x = b,  sqrt(par) D x = 0  either has ||D x|| within 10 % of delta, or par = 0
// and ||D x|| <= 1.1 delta (the Gauss-Newton step fits in the trust region). At most 10
// iterations refine par between a lower bound parl and an upper bound paru (More,
// "The Levenberg-Marquardt algorithm: implementation and theory", Lecture Notes in
// Mathematics 630, 1978).
//
//   r     - the QR factors from qrfac (upper triangle R used; the strict lower triangle
//           receives the factor S of qrsolv);
//   ipvt, diag, qtb - as for qrsolv; delta - the step bound;
//   par   - in: the initial estimate; out: the final parameter;
//   x     - out: the step; sdiag - out: the diagonal of S.
void levenbergMarquardtParameter(ColumnMatrix& r, std::span<const std::size_t> ipvt, std::span<const double> diag,
                                 std::span<const double> qtb, double delta, double& par, std::span<double> x,
                                 std::span<double> sdiag);

}  // namespace quorv
