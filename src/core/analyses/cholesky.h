#pragma once

#include <vector>

#include "analyses/square_matrix.h"

namespace quorv {

// Cholesky factorisation A = L L^T of a symmetric positive definite matrix (Golub
// and Van Loan, Matrix Computations, algorithm 4.2.1). Only the lower triangle of
// a is read; on success it is overwritten by L (the upper triangle is left as it
// was). Returns false when a pivot is not positive, i.e. A is not positive definite
// to working precision.
bool choleskyFactorise(SquareMatrix& a);

// Solves L L^T x = b for x, with L from choleskyFactorise; b is overwritten by x.
void choleskySolve(const SquareMatrix& l, std::vector<double>& b);

// The inverse A^-1 = L^-T L^-1 from the factor, as a full symmetric matrix.
SquareMatrix choleskyInverse(const SquareMatrix& l);

}  // namespace quorv
