#pragma once

#include <cstddef>
#include <vector>

namespace quorv {

// A small dense square matrix stored row after row, indexed from 0: the normal
// equations of the distribution-of-relaxation-times fit and their Cholesky factor.
class SquareMatrix {
public:
    SquareMatrix() = default;
    explicit SquareMatrix(size_t n) : n_(n), data_(n * n, 0.0) {}

    size_t size() const { return n_; }
    double& operator()(size_t i, size_t j) { return data_[i * n_ + j]; }
    double operator()(size_t i, size_t j) const { return data_[i * n_ + j]; }
    const double* row(size_t i) const { return data_.data() + i * n_; }

private:
    size_t n_ = 0;
    std::vector<double> data_;
};

}  // namespace quorv
