#pragma once

#include <cstddef>
#include <span>

#include "fitting/column_matrix.h"

namespace quorv {

// MINPACK qrsolv: given the QR factorisation A P = Q R of an m x n matrix (from qrfac),
// a diagonal matrix D and qtb = the first n components of Q^T b, solves the least-squares
// problem  A x = b,  D x = 0  in the sense of least squares, with Givens rotations.
//
//   r     - in: the upper triangle holds R (its first n rows and columns are used);
//           out: the strict lower triangle holds the transposed strict upper triangle of
//           the triangular S with P^T (A^T A + D D) P = S^T S; the diagonal and the upper
//           triangle of R are left as they were.
//   ipvt, diag, qtb - in (diag indexed by the original column).
//   x     - out: the solution.
//   sdiag - out: the diagonal of S.
void qrSolve(ColumnMatrix& r, std::span<const std::size_t> ipvt, std::span<const double> diag,
             std::span<const double> qtb, std::span<double> x, std::span<double> sdiag);

}  // namespace quorv
