/*
 * Builds the column-scaled Tikhonov system of a DRT fit and evaluates it. makeDrtLinearSystem
 * scales each design column to unit length and forms the normal equations and right-hand side from
 * the scaled design. It rescales the penalty to match, so regularisedNormal and
 * residualSumOfSquares both work in the scaled unknowns y, where x_j = scale_j y_j.
 */
#include "analyses/drt_linear_system.h"

#include <cmath>

namespace quorv {

SquareMatrix DrtLinearSystem::regularisedNormal(double lambda) const
{
    SquareMatrix h(cols);
    for (size_t i = 0; i < cols; ++i)
        for (size_t j = 0; j < cols; ++j) h(i, j) = normal(i, j) + lambda * penalty(i, j);
    // The ridge is added on top of the lambda penalty, so every diagonal entry gets kDrtRidge even
    // when lambda is 0.
    for (size_t i = 0; i < cols; ++i) h(i, i) += kDrtRidge;
    return h;
}

double DrtLinearSystem::residualSumOfSquares(const std::vector<double>& y) const
{
    double sum = 0.0;
    for (size_t r = 0; r < rows; ++r) {
        // Uses the scaled design, so y must be in scaled unknowns, as the solvers return them.
        double v = -target[r];
        const double* row = design.data() + r * cols;
        for (size_t j = 0; j < cols; ++j) v += row[j] * y[j];
        sum += v * v;
    }
    return sum;
}

DrtLinearSystem makeDrtLinearSystem(size_t rows, size_t cols, std::vector<double> design, std::vector<double> target,
                                    const SquareMatrix& penalty)
{
    DrtLinearSystem s;
    s.rows = rows;
    s.cols = cols;
    s.design = std::move(design);
    s.target = std::move(target);
    s.scale.assign(cols, 1.0);
    for (size_t j = 0; j < cols; ++j) {
        double norm = 0.0;
        for (size_t r = 0; r < rows; ++r) norm += s.design[r * cols + j] * s.design[r * cols + j];
        // An all-zero column keeps scale 1 instead of dividing by zero.
        if (norm > 0.0) s.scale[j] = 1.0 / std::sqrt(norm);
        for (size_t r = 0; r < rows; ++r) s.design[r * cols + j] *= s.scale[j];
    }
    s.normal = SquareMatrix(cols);
    s.rhs.assign(cols, 0.0);
    for (size_t r = 0; r < rows; ++r) {
        const double* row = s.design.data() + r * cols;
        for (size_t i = 0; i < cols; ++i) {
            s.rhs[i] += row[i] * s.target[r];
            // Only the lower triangle is accumulated; the loop further down mirrors it into the
            // upper one.
            for (size_t j = 0; j <= i; ++j) s.normal(i, j) += row[i] * row[j];
        }
    }
    s.penalty = SquareMatrix(cols);
    for (size_t i = 0; i < cols; ++i)
        for (size_t j = 0; j < cols; ++j) {
            if (j < i) s.normal(j, i) = s.normal(i, j);
            // Because x = S y with S diagonal, x^T P x = y^T (S P S) y, so each entry takes
            // scale_i scale_j.
            s.penalty(i, j) = penalty(i, j) * s.scale[i] * s.scale[j];
        }
    return s;
}

}  // namespace quorv
