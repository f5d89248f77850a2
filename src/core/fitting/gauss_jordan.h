#pragma once

#include <cstddef>
#include <vector>

namespace quorv {

// A square or rectangular array of reals indexed from 0, row by row: A[i][j].
using DAreal = std::vector<std::vector<double>>;

// The inverse of the n x n matrix A by Gauss-Jordan elimination on [A | I], as the Newton
// minimiser uses it. There is no magnitude pivoting: in each column the elimination swaps
// in every lower row whose entry is non-zero (the last such row ends up as the pivot row)
// and writes 1e-11 over the zero entries, so a zero column still inverts, badly.
// Raises quorv::Error (overflow or invalid operation) when the result is not finite,
// which is how a singular or overflowing matrix shows itself here.
DAreal gaussJordanInverse(std::size_t n, const DAreal& a);

}  // namespace quorv
