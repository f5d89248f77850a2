#pragma once

#include <optional>
#include <vector>

#include "analyses/design_array.h"
#include "support/poll.h"

namespace quorv {

// Relative size below which a singular value counts as zero: the threshold is
// t = M * max_j |w_j| * kSvdThresholdFactor.
inline constexpr double kSvdThresholdFactor = 5e-16;

// Least-squares solution of A x = b by singular value decomposition, where A is the
// n x m block of a design array (rows 1 ... n, columns 1 ... m, n >= m) and b its
// column m + 1. Singular values w_j <= t are treated as zero: their terms are
// dropped from x = V diag(1/w) U^T b (the minimum-norm solution of the truncated
// problem).
//
// The Kramers-Kronig design arrays have a numerical rank far below m: their singular
// values fall geometrically, and only a few hundred are above rounding level
// however many time constants there are. So A is first reduced by a Householder QR
// with column pivoting that stops once every remaining column is below
// eps * max column norm / sqrt(m): what it leaves out is smaller than the rounding
// of any decomposition of A. The k factorised rows [R11 R12] = L Q (an LQ
// factorisation) leave a k x k triangle L with A's singular values; L is reduced to
// bidiagonal form by blocked Householder reflections, the bidiagonal problem is
// solved with the threshold above by divide and conquer (LAPACK's dlalsd), and the
// reflectors and the permutation carry the solution back. U and V are never formed;
// the work is done in the design array itself with work arrays sized once.
class SvdLeastSquaresSolver {
public:
    // Work arrays for designs of n rows and m columns, 1 <= m <= n.
    SvdLeastSquaresSolver(int n, int m);

    // The most bytes of work arrays, beside the design array itself.
    static double workBytes(int n, int m);

    // Solves for the n x m block of design and its column m + 1, overwriting both.
    // coefficients is resized to m + 1 and receives x in entries 1 ... m (entry 0
    // unused). The result is true when every singular value was used and false when
    // at least one was dropped; it is empty when progress asked to stop (coefficients
    // are then unset). progress hears the fraction of the work done between blocks.
    std::optional<bool> solveInPlace(DesignArray& design, std::vector<double>& coefficients,
                                     const ProgressPoll& progress = {});

private:
    int pivotedReduction(double* a, int lda, const ProgressPoll& progress);
    bool bidiagonalise(double* a, int lda, int size, const ProgressPoll& progress);
    int solveTriangle(int k, std::vector<double>& rhs, const ProgressPoll& progress);

    int n_;
    int m_;
    std::vector<int> pivots_;          // the column order of the pivoted QR, 1-based
    std::vector<double> tau_;          // its reflector factors
    std::vector<double> normsNow_;     // the remaining columns' partial norms
    std::vector<double> normsBefore_;  // the norms they were last computed from
    std::vector<double> blockF_;       // the pivoted block update's F
    std::vector<double> work_;
    std::vector<double> lqTau_;     // the LQ reflector factors
    std::vector<double> triangle_;  // L, then its bidiagonal reflectors
    std::vector<double> d_, e_;     // the bidiagonal: diagonal and superdiagonal
    std::vector<double> tauq_;      // left reflector factors of the bidiagonalisation
    std::vector<double> taup_;      // right reflector factors
    std::vector<double> blockX_;    // the block update's X (rows x block)
    std::vector<double> blockY_;    // the block update's Y (columns x block)
    std::vector<double> divideWork_;
    std::vector<int> divideIntWork_;
};

// One solution on a copy of design, which is left unchanged.
std::optional<bool> SvdLeastSquares(const DesignArray& design, int n, int m, std::vector<double>& coefficients,
                                    const PollCallback& poll = {});

}  // namespace quorv
