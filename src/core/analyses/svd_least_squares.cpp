#include "analyses/svd_least_squares.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "analyses/lapack_routines.h"
#include "support/error.h"

namespace quorv {
namespace {

// Columns per block of reflectors, as LAPACK chooses for its QR and bidiagonal
// reductions.
constexpr int kBlock = 32;
// Below this many columns the reductions run unblocked, as LAPACK's do.
constexpr int kCrossover = 128;
// The size of the subproblems at the bottom of dlalsd's divide and conquer.
constexpr int kSmallestSubproblem = 25;
// The part of the singular-value threshold that the columns the pivoted QR leaves
// out may amount to.
constexpr double kNegligibleShare = 0.05;
// The pivoted QR is nearly all of the work; the progress gives it this share.
constexpr double kPivotedShare = 0.9;

int divideLevels(int m)
{
    const double ratio = static_cast<double>(m) / (kSmallestSubproblem + 1);
    return std::max(0, static_cast<int>(std::log2(ratio)) + 1);
}

std::size_t divideWorkSize(int m)
{
    const std::size_t sm = static_cast<std::size_t>(m), levels = static_cast<std::size_t>(divideLevels(m));
    return 9 * sm + 2 * sm * kSmallestSubproblem + 8 * sm * levels + sm +
           static_cast<std::size_t>((kSmallestSubproblem + 1) * (kSmallestSubproblem + 1));
}

std::size_t divideIntWorkSize(int m)
{
    const std::size_t sm = static_cast<std::size_t>(m), levels = static_cast<std::size_t>(divideLevels(m));
    return 3 * sm * levels + 11 * sm;
}

// Operations still to do when the bidiagonal reduction of a size x size matrix has
// reached column `done`.
double remainingWork(int size, int done)
{
    const double k = size - done;
    return k * k * k;
}

// Column j of a column-major array as a pointer.
double* columnOf(double* a, int lda, int j) { return a + static_cast<std::ptrdiff_t>(j) * lda; }

}  // namespace

SvdLeastSquaresSolver::SvdLeastSquaresSolver(int n, int m) : n_(n), m_(m)
{
    if (m < 1 || n < m) throw std::invalid_argument("SvdLeastSquaresSolver needs 1 <= m <= n");
    const std::size_t sm = static_cast<std::size_t>(m);
    pivots_.resize(sm);
    tau_.resize(sm);
    normsNow_.resize(sm);
    normsBefore_.resize(sm);
    blockF_.resize(sm * kBlock);
    work_.resize((sm + 1) * kBlock);
    lqTau_.resize(sm);
    d_.resize(sm);
    e_.resize(sm);
    tauq_.resize(sm);
    taup_.resize(sm);
    blockX_.resize(sm * kBlock);
    blockY_.resize(sm * kBlock);
    divideWork_.resize(divideWorkSize(m));
    divideIntWork_.resize(divideIntWorkSize(m));
}

double SvdLeastSquaresSolver::workBytes(int, int m)
{
    const double sm = m;
    // The triangle L is m x m at most, when the design has full numerical rank.
    const double doubles = 10.0 * sm + 5.0 * sm * kBlock + kBlock + sm * sm + static_cast<double>(divideWorkSize(m));
    return 8.0 * doubles + 4.0 * (sm + static_cast<double>(divideIntWorkSize(m)));
}

// Householder QR with column pivoting (LAPACK's blocked dlaqps, dlaqp2 for the last
// columns), stopped once the columns left, R22, have a Frobenius norm below 5 % of
// the singular-value threshold (taken with the largest column norm, which is at
// most the largest singular value): leaving them out moves no singular value by
// more than that (Weyl), while the rank of these design arrays is reached after a
// few hundred columns. Returns the number of factorised columns, -1 when stopped.
int SvdLeastSquaresSolver::pivotedReduction(double* a, int lda, const ProgressPoll& progress)
{
    const int one = 1;
    for (int j = 0; j < m_; ++j) {
        pivots_[static_cast<std::size_t>(j)] = j + 1;
        normsNow_[static_cast<std::size_t>(j)] = dnrm2_(&n_, columnOf(a, lda, j), &one);
        normsBefore_[static_cast<std::size_t>(j)] = normsNow_[static_cast<std::size_t>(j)];
    }
    const double largestColumn = *std::max_element(normsNow_.begin(), normsNow_.end());
    if (!std::isfinite(largestColumn)) raiseInvalidOperation();
    if (largestColumn == 0.0) return 0;
    const double negligible = kNegligibleShare * m_ * kSvdThresholdFactor * largestColumn;
    auto restNorm = [this](int j) {
        double sum = 0.0;
        for (auto it = normsNow_.begin() + j; it != normsNow_.end(); ++it) sum += *it * *it;
        return std::sqrt(sum);
    };
    // Progress: how far the norm of the rest has fallen towards `negligible`.
    const double start = restNorm(0), span = std::log(negligible / start);
    double reported = 0.0;
    int j = 0;
    while (j < m_ && restNorm(j) > negligible) {
        int cols = m_ - j, offset = j;
        if (cols <= kCrossover) {
            dlaqp2_(&n_, &cols, &offset, columnOf(a, lda, j), &lda, pivots_.data() + j, tau_.data() + j,
                    normsNow_.data() + j, normsBefore_.data() + j, work_.data());
            return m_;
        }
        int nb = kBlock, factorised = 0, ldf = cols;
        dlaqps_(&n_, &cols, &offset, &nb, &factorised, columnOf(a, lda, j), &lda, pivots_.data() + j, tau_.data() + j,
                normsNow_.data() + j, normsBefore_.data() + j, work_.data(), blockF_.data(), &ldf);
        if (factorised < 1) throw Error("The pivoted QR factorisation of the design array made no progress");
        j += factorised;
        const double rest = j < m_ ? restNorm(j) : negligible;
        reported = std::max(reported, std::min(1.0, std::log(rest / start) / span));
        if (progressStop(progress, kPivotedShare * reported)) return -1;
    }
    return j;
}

// Upper bidiagonal form of the size x size array a, LAPACK's blocked reduction:
// dlabrd reduces a block of columns and rows and returns the X and Y with which the
// rest is updated by two matrix products; the last columns are reduced unblocked.
bool SvdLeastSquaresSolver::bidiagonalise(double* a, int lda, int size, const ProgressPoll& progress)
{
    const int nb = kBlock, ldx = size, ldy = size;
    const double minusOne = -1.0, one = 1.0;
    const double total = remainingWork(size, 0);
    auto at = [a, lda](int i, int j) -> double& { return columnOf(a, lda, j)[i]; };
    int i = 0;
    for (; i < size - kCrossover; i += kBlock) {
        int rest = size - i, trailing = size - i - nb;
        dlabrd_(&rest, &rest, &nb, &at(i, i), &lda, d_.data() + i, e_.data() + i, tauq_.data() + i, taup_.data() + i,
                blockX_.data(), &ldx, blockY_.data(), &ldy);
        // A := A - V Y^T - X U^T on the trailing block.
        dgemm_("N", "T", &trailing, &trailing, &nb, &minusOne, &at(i + nb, i), &lda, blockY_.data() + nb, &ldy, &one,
               &at(i + nb, i + nb), &lda, 1, 1);
        dgemm_("N", "N", &trailing, &trailing, &nb, &minusOne, blockX_.data() + nb, &ldx, &at(i, i + nb), &lda, &one,
               &at(i + nb, i + nb), &lda, 1, 1);
        // dlabrd left the reflectors' unit entries in place for the products.
        for (int j = i; j < i + nb; ++j) {
            at(j, j) = d_[static_cast<std::size_t>(j)];
            at(j, j + 1) = e_[static_cast<std::size_t>(j)];
        }
        const double done = 1.0 - remainingWork(size, i + nb) / total;
        if (progressStop(progress, kPivotedShare + (1.0 - kPivotedShare) * done)) return false;
    }
    int rest = size - i, info = 0;
    dgebd2_(&rest, &rest, &at(i, i), &lda, d_.data() + i, e_.data() + i, tauq_.data() + i, taup_.data() + i,
            work_.data(), &info);
    return true;
}

// The truncated solution of L y = rhs for the k x k triangle in triangle_, the
// threshold taken from the singular values of L (those of A) and A's m. rhs
// receives y; the result is the number of singular values used, -1 when stopped.
int SvdLeastSquaresSolver::solveTriangle(int k, std::vector<double>& rhs, const ProgressPoll& progress)
{
    double* a = triangle_.data();
    if (!bidiagonalise(a, k, k, progress)) return -1;
    auto at = [a, k](int i, int j) { return columnOf(a, k, j)[i]; };
    // Q_B^T rhs: the left reflectors, the unit entry implied on the diagonal.
    for (int j = 0; j < k; ++j) {
        double s = rhs[static_cast<std::size_t>(j)];
        for (int i = j + 1; i < k; ++i) s += at(i, j) * rhs[static_cast<std::size_t>(i)];
        s *= tauq_[static_cast<std::size_t>(j)];
        rhs[static_cast<std::size_t>(j)] -= s;
        for (int i = j + 1; i < k; ++i) rhs[static_cast<std::size_t>(i)] -= s * at(i, j);
    }
    const int smallest = kSmallestSubproblem, nrhs = 1;
    const double rcond = m_ * kSvdThresholdFactor;
    int rank = 0, info = 0;
    dlalsd_("U", &smallest, &k, &nrhs, d_.data(), e_.data(), rhs.data(), &k, &rcond, &rank, divideWork_.data(),
            divideIntWork_.data(), &info, 1);
    if (info != 0) throw Error("The singular value decomposition of the design array did not converge");
    // y = P y': the right reflectors in reverse order, the unit entry implied just
    // right of the diagonal.
    for (int j = k - 2; j >= 0; --j) {
        double s = rhs[static_cast<std::size_t>(j) + 1];
        for (int i = j + 2; i < k; ++i) s += at(j, i) * rhs[static_cast<std::size_t>(i)];
        s *= taup_[static_cast<std::size_t>(j)];
        rhs[static_cast<std::size_t>(j) + 1] -= s;
        for (int i = j + 2; i < k; ++i) rhs[static_cast<std::size_t>(i)] -= s * at(j, i);
    }
    return rank;
}

std::optional<bool> SvdLeastSquaresSolver::solveInPlace(DesignArray& design, std::vector<double>& coefficients,
                                                        const ProgressPoll& progress)
{
    if (design.rows() < n_ || design.cols() < m_ + 1)
        throw std::invalid_argument("SvdLeastSquaresSolver: the design array is smaller than the problem");
    double* a = &design(1, 1);
    const int lda = design.rows() + 1;
    auto at = [a, lda](int i, int j) -> double& { return columnOf(a, lda, j)[i]; };
    double* b = columnOf(a, lda, m_);

    const int k = pivotedReduction(a, lda, progress);
    if (k < 0) return std::nullopt;
    coefficients.assign(static_cast<std::size_t>(m_) + 1, 0.0);
    if (k == 0) return false;

    // Q^T b, of which the first k entries are the right-hand side that is left.
    for (int j = 0; j < k; ++j) {
        double s = b[j];
        for (int i = j + 1; i < n_; ++i) s += at(i, j) * b[i];
        s *= tau_[static_cast<std::size_t>(j)];
        b[j] -= s;
        for (int i = j + 1; i < n_; ++i) b[i] -= s * at(i, j);
    }
    std::vector<double> rhs(b, b + k);

    // [R11 R12] = L Q: the QR's reflectors below R11 have done their work.
    for (int j = 0; j + 1 < k; ++j)
        for (int i = j + 1; i < k; ++i) at(i, j) = 0.0;
    int info = 0;
    const int lwork = static_cast<int>(work_.size());
    dgelqf_(&k, &m_, a, &lda, lqTau_.data(), work_.data(), &lwork, &info);
    triangle_.assign(static_cast<std::size_t>(k) * static_cast<std::size_t>(k), 0.0);
    for (int j = 0; j < k; ++j)
        for (int i = j; i < k; ++i) triangle_[static_cast<std::size_t>(j) * k + static_cast<std::size_t>(i)] = at(i, j);

    const int rank = solveTriangle(k, rhs, progress);
    if (rank < 0) return std::nullopt;

    // z = Q^T [y; 0]: the LQ reflectors in reverse order, the unit entry implied
    // on the diagonal; then x = P z.
    std::vector<double> z(static_cast<std::size_t>(m_), 0.0);
    std::copy(rhs.begin(), rhs.end(), z.begin());
    for (int i = k - 1; i >= 0; --i) {
        double s = z[static_cast<std::size_t>(i)];
        for (int j = i + 1; j < m_; ++j) s += at(i, j) * z[static_cast<std::size_t>(j)];
        s *= lqTau_[static_cast<std::size_t>(i)];
        z[static_cast<std::size_t>(i)] -= s;
        for (int j = i + 1; j < m_; ++j) z[static_cast<std::size_t>(j)] -= s * at(i, j);
    }
    for (int j = 0; j < m_; ++j)
        coefficients[static_cast<std::size_t>(pivots_[static_cast<std::size_t>(j)])] =
            checkedResult(z[static_cast<std::size_t>(j)]);
    progressStop(progress, 1.0);
    return k == m_ && rank == m_;
}

std::optional<bool> SvdLeastSquares(const DesignArray& design, int n, int m, std::vector<double>& coefficients,
                                    const PollCallback& poll)
{
    DesignArray copy = design;
    SvdLeastSquaresSolver solver(n, m);
    return solver.solveInPlace(copy, coefficients, [&poll](double) { return pollStop(poll); });
}

}  // namespace quorv
