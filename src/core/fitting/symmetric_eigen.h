#pragma once

#include <cstddef>
#include <vector>

namespace quorv {

// Eigenvalues and eigenvectors of a real symmetric n x n matrix (row-major, n * n
// entries) by the cyclic Jacobi method (Golub and Van Loan, Matrix Computations, 4th ed.,
// section 8.5): rotations annihilate the off-diagonal entries until they are negligible
// beside the diagonal. Suited to the small matrices of a fit (one row per parameter).
struct SymmetricEigen {
    std::vector<double> values;   // n eigenvalues, unsorted
    std::vector<double> vectors;  // column k (entries k, n + k, ...) belongs to values[k]
};
SymmetricEigen symmetricEigen(std::vector<double> a, std::size_t n);

}  // namespace quorv
