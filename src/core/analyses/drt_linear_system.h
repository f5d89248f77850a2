#pragma once

#include <cstddef>
#include <vector>

#include "analyses/square_matrix.h"

namespace quorv {

// The Tikhonov problem of a DRT fit in the form its solvers take:
// minimise ||design y - target||^2 + lambda y^T penalty y over y, where every row
// is already weighted and every column scaled to unit length (x_j = scale_j y_j,
// which keeps the ohmic resistance, the inductance and the basis coefficients
// on one footing). normal = design^T design and rhs = design^T target.
struct DrtLinearSystem {
    size_t rows = 0, cols = 0;
    std::vector<double> design;  // row after row
    std::vector<double> target;
    std::vector<double> scale;
    SquareMatrix normal;
    std::vector<double> rhs;
    SquareMatrix penalty;

    // normal + lambda penalty, with a ridge of kDrtRidge on the diagonal that keeps
    // it positive definite when lambda is tiny and the Gaussians nearly dependent.
    SquareMatrix regularisedNormal(double lambda) const;
    // ||design y - target||^2.
    double residualSumOfSquares(const std::vector<double>& y) const;
};

inline constexpr double kDrtRidge = 1e-12;

// Scales the columns of design (rows x cols, row after row) to unit length and
// forms the normal equations; penalty is given for the unscaled columns.
DrtLinearSystem makeDrtLinearSystem(size_t rows, size_t cols, std::vector<double> design, std::vector<double> target,
                                    const SquareMatrix& penalty);

}  // namespace quorv
