#pragma once

#include <cstddef>
#include <span>

#include "fitting/column_matrix.h"

namespace quorv {

// MINPACK qrfac with column pivoting: Householder QR factorisation A P = Q R of an
// m x n matrix (m >= n) in place (More, Garbow and Hillstrom, "User Guide for MINPACK-1",
// Argonne ANL-80-74, 1980).
//
// On return the upper triangle of a above the diagonal holds R without its diagonal, the
// lower trapezoid (diagonal included) holds the Householder vectors that define Q, and
//   ipvt  - the column permutation: column j of A P is column ipvt[j] of A;
//   rdiag - the diagonal of R;
//   acnorm - the Euclidean norms of the columns of A before factorisation.
void qrFactorise(ColumnMatrix& a, std::span<std::size_t> ipvt, std::span<double> rdiag, std::span<double> acnorm);

}  // namespace quorv
