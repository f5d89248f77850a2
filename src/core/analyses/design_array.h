#pragma once

#include <cstddef>
#include <vector>

namespace quorv {

// A two-dimensional array of reals indexed from 1, as the SVD solver and the
// linear Kramers-Kronig test use it: rows 1 ... rows(), columns 1 ... cols().
// Row 0 and column 0 exist but are unused, which keeps the published 1-based
// loops readable. Storage is by column, because the Householder reflections and
// the Givens rotations of the decomposition walk down columns.
class DesignArray {
public:
    DesignArray() = default;
    DesignArray(int rows, int cols)
        : rows_(rows),
          cols_(cols),
          stride_(static_cast<size_t>(rows) + 1),
          data_(stride_ * (static_cast<size_t>(cols) + 1), 0.0)
    {}

    int rows() const { return rows_; }
    int cols() const { return cols_; }

    double& operator()(int i, int j) { return data_[static_cast<size_t>(j) * stride_ + static_cast<size_t>(i)]; }
    double operator()(int i, int j) const { return data_[static_cast<size_t>(j) * stride_ + static_cast<size_t>(i)]; }

    // Column j as a contiguous run: column(j)[i] is element (i, j).
    double* column(int j) { return data_.data() + static_cast<size_t>(j) * stride_; }
    const double* column(int j) const { return data_.data() + static_cast<size_t>(j) * stride_; }

private:
    int rows_ = 0;
    int cols_ = 0;
    size_t stride_ = 1;
    std::vector<double> data_ = std::vector<double>(1, 0.0);
};

}  // namespace quorv
