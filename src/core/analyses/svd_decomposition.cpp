#include "analyses/svd_decomposition.h"

#include <algorithm>
#include <cmath>

namespace quorv {
namespace {

// |a| with the sign of b, b >= 0 counting as positive (SIGN of the routine).
double withSignOf(double a, double b) { return b >= 0.0 ? std::fabs(a) : -std::fabs(a); }

// Rotates the pair of columns (p, q) over rows 1 ... rows:
// (x, y) := (x c + y s, y c - x s).
void rotateColumns(DesignArray& a, int p, int q, int rows, double c, double s)
{
    double* cp = a.column(p);
    double* cq = a.column(q);
    for (int j = 1; j <= rows; ++j) {
        const double y = cp[j];
        const double z = cq[j];
        cp[j] = y * c + z * s;
        cq[j] = z * c - y * s;
    }
}

struct Svd {
    DesignArray& a;
    int m;
    int n;
    std::vector<double>& w;
    DesignArray& v;
    std::vector<double> rv1;   // superdiagonal of the bidiagonal form
    std::vector<double> work;  // one row or column of sums, by row index
    double anorm = 0.0;

    // Householder reflection of column i below the diagonal (left-hand side).
    double reflectColumn(int i)
    {
        double* ci = a.column(i);
        double scale = 0.0;
        for (int k = i; k <= m; ++k) scale += std::fabs(ci[k]);
        if (scale == 0.0) return 0.0;
        double s = 0.0;
        for (int k = i; k <= m; ++k) {
            ci[k] /= scale;
            s += ci[k] * ci[k];
        }
        const double f = ci[i];
        const double g = -withSignOf(std::sqrt(s), f);
        const double h = f * g - s;
        ci[i] = f - g;
        for (int j = i + 1; j <= n; ++j) {
            double* cj = a.column(j);
            double sum = 0.0;
            for (int k = i; k <= m; ++k) sum += ci[k] * cj[k];
            const double factor = sum / h;
            for (int k = i; k <= m; ++k) cj[k] += factor * ci[k];
        }
        for (int k = i; k <= m; ++k) ci[k] *= scale;
        return scale * g;
    }

    // Householder reflection of row i right of the superdiagonal (right-hand
    // side). The row sums are formed column by column; each row's sum still runs
    // over k in ascending order, exactly as in the row-wise loop.
    double reflectRow(int i)
    {
        const int l = i + 1;
        double scale = 0.0;
        for (int k = l; k <= n; ++k) scale += std::fabs(a(i, k));
        if (scale == 0.0) return 0.0;
        double s = 0.0;
        for (int k = l; k <= n; ++k) {
            a(i, k) /= scale;
            s += a(i, k) * a(i, k);
        }
        const double f = a(i, l);
        const double g = -withSignOf(std::sqrt(s), f);
        const double h = f * g - s;
        a(i, l) = f - g;
        for (int k = l; k <= n; ++k) rv1[k] = a(i, k) / h;
        std::fill(work.begin() + l, work.begin() + m + 1, 0.0);
        for (int k = l; k <= n; ++k) {
            const double aik = a(i, k);
            const double* ck = a.column(k);
            for (int j = l; j <= m; ++j) work[j] += ck[j] * aik;
        }
        for (int k = l; k <= n; ++k) {
            double* ck = a.column(k);
            const double r = rv1[k];
            for (int j = l; j <= m; ++j) ck[j] += work[j] * r;
        }
        for (int k = l; k <= n; ++k) a(i, k) *= scale;
        return scale * g;
    }

    bool bidiagonalise(const PollCallback& poll)
    {
        double g = 0.0;
        for (int i = 1; i <= n; ++i) {
            if (pollStop(poll)) return false;
            rv1[i] = g;
            w[i] = i <= m ? reflectColumn(i) : 0.0;
            g = (i <= m && i != n) ? reflectRow(i) : 0.0;
            anorm = std::max(anorm, std::fabs(w[i]) + std::fabs(rv1[i]));
        }
        return true;
    }

    // V from the right-hand transformations, i = n down to 1.
    void accumulateRight()
    {
        double g = 0.0;
        int l = n + 1;
        for (int i = n; i >= 1; --i) {
            if (i < n) {
                if (g != 0.0) {
                    for (int j = l; j <= n; ++j) work[j] = a(i, j);
                    // Double division avoids a possible underflow.
                    for (int j = l; j <= n; ++j) v(j, i) = (work[j] / work[l]) / g;
                    const double* vi = v.column(i);
                    for (int j = l; j <= n; ++j) {
                        double* vj = v.column(j);
                        double s = 0.0;
                        for (int k = l; k <= n; ++k) s += work[k] * vj[k];
                        for (int k = l; k <= n; ++k) vj[k] += s * vi[k];
                    }
                }
                for (int j = l; j <= n; ++j) v(i, j) = v(j, i) = 0.0;
            }
            v(i, i) = 1.0;
            g = rv1[i];
            l = i;
        }
    }

    // U from the left-hand transformations, in place in a.
    void accumulateLeft()
    {
        for (int i = std::min(m, n); i >= 1; --i) {
            const int l = i + 1;
            double g = w[i];
            for (int j = l; j <= n; ++j) a(i, j) = 0.0;
            double* ci = a.column(i);
            if (g != 0.0) {
                g = 1.0 / g;
                for (int j = l; j <= n; ++j) {
                    double* cj = a.column(j);
                    double s = 0.0;
                    for (int k = l; k <= m; ++k) s += ci[k] * cj[k];
                    const double f = (s / ci[i]) * g;
                    for (int k = i; k <= m; ++k) cj[k] += f * ci[k];
                }
                for (int j = i; j <= m; ++j) ci[j] *= g;
            } else {
                for (int j = i; j <= m; ++j) ci[j] = 0.0;
            }
            ci[i] += 1.0;
        }
    }

    bool negligible(double x) const { return std::fabs(x) + anorm == anorm; }

    // Split point l of the block ending at k; cancelSuper tells whether rv1[l]
    // must still be cancelled because w[l-1] is negligible.
    int findSplit(int k, bool& cancelSuper) const
    {
        for (int l = k; l >= 1; --l) {
            if (negligible(rv1[l])) {
                cancelSuper = false;
                return l;
            }
            if (negligible(w[l - 1])) {
                cancelSuper = true;
                return l;
            }
        }
        cancelSuper = false;  // not reached: rv1[1] is always 0
        return 1;
    }

    // Cancels rv1[l] by Givens rotations applied to U.
    void cancelSuperdiagonal(int l, int k)
    {
        const int nm = l - 1;
        double c = 0.0;
        double s = 1.0;
        for (int i = l; i <= k; ++i) {
            const double f = s * rv1[i];
            rv1[i] = c * rv1[i];
            if (negligible(f)) break;
            const double g = w[i];
            double h = svdHypotenuse(f, g);
            w[i] = h;
            h = 1.0 / h;
            c = g * h;
            s = -f * h;
            rotateColumns(a, nm, i, m, c, s);
        }
    }

    // One implicitly shifted QR sweep over the block l ... k, the shift taken
    // from the bottom 2 x 2 minor.
    void qrSweep(int l, int k)
    {
        const int nm = k - 1;
        double z = w[k];
        double x = w[l];
        double y = w[nm];
        double g = rv1[nm];
        double h = rv1[k];
        double f = ((y - z) * (y + z) + (g - h) * (g + h)) / (2.0 * h * y);
        g = svdHypotenuse(f, 1.0);
        f = ((x - z) * (x + z) + h * ((y / (f + withSignOf(g, f))) - h)) / x;
        double c = 1.0;
        double s = 1.0;
        for (int j = l; j <= nm; ++j) {
            const int i = j + 1;
            g = rv1[i];
            y = w[i];
            h = s * g;
            g = c * g;
            z = svdHypotenuse(f, h);
            rv1[j] = z;
            // A zero pair (f, h) needs no rotation; the routine would divide 0 by 0.
            c = z != 0.0 ? f / z : 1.0;
            s = z != 0.0 ? h / z : 0.0;
            f = x * c + g * s;
            g = g * c - x * s;
            h = y * s;
            y *= c;
            rotateColumns(v, j, i, n, c, s);
            z = svdHypotenuse(f, h);
            w[j] = z;
            if (z != 0.0) {
                z = 1.0 / z;
                c = f * z;
                s = h * z;
            }
            f = c * g + s * y;
            x = c * y - s * g;
            rotateColumns(a, j, i, m, c, s);
        }
        rv1[l] = 0.0;
        rv1[k] = f;
        w[k] = x;
    }

    bool diagonalise(const PollCallback& poll)
    {
        for (int k = n; k >= 1; --k) {
            if (pollStop(poll)) return false;
            for (int its = 1; its <= kSvdMaxIterations; ++its) {
                bool cancelSuper = false;
                const int l = findSplit(k, cancelSuper);
                if (cancelSuper) cancelSuperdiagonal(l, k);
                if (l == k) {
                    if (w[k] < 0.0) {
                        w[k] = -w[k];
                        double* vk = v.column(k);
                        for (int j = 1; j <= n; ++j) vk[j] = -vk[j];
                    }
                    break;
                }
                qrSweep(l, k);
            }
        }
        return true;
    }
};

}  // namespace

double svdHypotenuse(double a, double b)
{
    const double absa = std::fabs(a);
    const double absb = std::fabs(b);
    if (absb > absa) {
        const double r = absa / absb;
        return absb * std::sqrt(1.0 + r * r);
    }
    if (absa == 0.0) return 0.0;
    const double r = absb / absa;
    return absa * std::sqrt(1.0 + r * r);
}

bool svdDecompose(DesignArray& a, int m, int n, std::vector<double>& w, DesignArray& v, const PollCallback& poll)
{
    w.assign(static_cast<size_t>(n) + 1, 0.0);
    v = DesignArray(n, n);
    Svd svd{a,
            m,
            n,
            w,
            v,
            std::vector<double>(static_cast<size_t>(n) + 1, 0.0),
            std::vector<double>(static_cast<size_t>(std::max(m, n)) + 1, 0.0)};
    if (!svd.bidiagonalise(poll)) return false;
    svd.accumulateRight();
    svd.accumulateLeft();
    return svd.diagonalise(poll);
}

}  // namespace quorv
