/*
 * Draws the Nyquist chart into a new RgbImage. It first collects the real and negative-imaginary
 * ranges of the measured (or set-aside), fitted and simulated spectra, and niceAxis rounds each
 * range out to whole tick steps. A Frame then maps data values to pixels inside fixed margins.
 * drawAxes paints the grid, ticks, numbers and titles before any curve, so the data lies over the
 * grid. Non-finite values are left out both when the ranges are taken and when the points are
 * drawn.
 */
#include "report/raster_nyquist.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "report/raster_font.h"
#include "text/number_format.h"

namespace quorv {
namespace {

constexpr Rgb kMeasuredColour{220, 0, 0};
constexpr Rgb kFittedColour{0, 140, 0};
constexpr Rgb kSimulatedColour{0, 0, 220};
constexpr Rgb kGridColour{225, 225, 225};
// The left margin leaves room for the y tick numbers, and the bottom margin for the x numbers and
// title; the plot area is the picture minus these.
constexpr int kLeftMargin = 70, kRightMargin = 20, kTopMargin = 24, kBottomMargin = 40;
constexpr int kTickLength = 4;
constexpr int kTargetTicks = 5;

struct Axis {
    double low = 0.0, high = 1.0, step = 0.2;
};

struct Range {
    // An empty range keeps low above high, which niceAxis detects and replaces with 0 ... 1.
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();
    void add(double v)
    {
        // NaN and infinities never widen the axes.
        if (!std::isfinite(v)) return;
        low = std::min(low, v);
        high = std::max(high, v);
    }
};

// Ticks at 1, 2 or 5 times a power of ten, the axis widened to whole steps.
Axis niceAxis(Range r)
{
    // Catches an empty range, where no finite value was added.
    if (!(r.low <= r.high)) r = {0.0, 1.0};
    // Spans beyond the double range are drawn over the widest range that has a width.
    if (!std::isfinite(r.high - r.low)) r = {std::max(r.low, -1e307), std::min(r.high, 1e307)};
    // A zero or near-zero span is padded by a tenth of |high| on each side: all values 5 give 4.5
    // ... 5.5; all values 0 give -1 ... 1.
    if (r.high - r.low <= std::abs(r.high) * 1e-12) {
        const double pad = r.high == 0.0 ? 1.0 : std::abs(r.high) * 0.1;
        r = {r.low - pad, r.high + pad};
    }
    // Example: 0 ... 7.3 gives raw 1.46 and power 1; 1.46 exceeds 1 but not 2, so the step is 2
    // and the axis becomes 0 ... 8.
    const double raw = (r.high - r.low) / kTargetTicks;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    // Kept when raw exceeds 5 * power, e.g. raw 7 gives step 10.
    double step = power * 10.0;
    for (double m : {1.0, 2.0, 5.0})
        if (raw <= m * power) {
            step = m * power;
            break;
        }
    return {std::floor(r.low / step) * step, std::ceil(r.high / step) * step, step};
}

struct Frame {
    int left, top, width, height;
    Axis x, y;
    // px maps x.low to left and x.high to left + width.
    int px(double v) const { return left + static_cast<int>(std::lround((v - x.low) / (x.high - x.low) * width)); }
    // Pixel rows grow downward, so y.low maps to the bottom edge (top + height) and y.high to top.
    int py(double v) const
    {
        return top + height - static_cast<int>(std::lround((v - y.low) / (y.high - y.low) * height));
    }
    // Only finiteness is tested; anything that falls outside the picture is clipped by the image
    // itself.
    bool inside(double vx, double vy) const { return std::isfinite(vx) && std::isfinite(vy); }
};

// Tick values of an axis; the count is bounded by the nice step.
std::vector<double> ticks(const Axis& a)
{
    std::vector<double> out;
    // The cap of 21 ticks bounds the loop; a nice step yields far fewer.
    for (int k = 0; k <= 4 * kTargetTicks; ++k) {
        const double v = a.low + k * a.step;
        // The small tolerance keeps the tick at high despite rounding in low + k * step.
        if (v > a.high + a.step * 1e-9) break;
        // Near-zero residues of the addition are snapped to 0, so the label reads 0.
        out.push_back(std::abs(v) < a.step * 1e-9 ? 0.0 : v);
    }
    return out;
}

void drawAxes(RgbImage& image, const Frame& f)
{
    for (double v : ticks(f.x)) {
        const int x = f.px(v);
        image.line(x, f.top, x, f.top + f.height, kGridColour);
        image.line(x, f.top + f.height, x, f.top + f.height + kTickLength, kBlack);
        const std::string label = formatShort(v);
        // The number is centred under its tick.
        image.text(x - textWidth(label) / 2, f.top + f.height + kTickLength + 3, label, kBlack);
    }
    for (double v : ticks(f.y)) {
        const int y = f.py(v);
        image.line(f.left, y, f.left + f.width, y, kGridColour);
        image.line(f.left - kTickLength, y, f.left, y, kBlack);
        const std::string label = formatShort(v);
        // The number is right-aligned 3 pixels left of the tick and centred on it vertically.
        image.text(f.left - kTickLength - 3 - textWidth(label), y - kGlyphHeight / 2, label, kBlack);
    }
    image.line(f.left, f.top, f.left, f.top + f.height, kBlack);
    image.line(f.left, f.top + f.height, f.left + f.width, f.top + f.height, kBlack);
    const std::string xTitle = "ReZ, Ohm";
    // The x title is centred under the numbers, near the bottom of the margin.
    image.text(f.left + (f.width - textWidth(xTitle)) / 2, f.top + f.height + kBottomMargin - kGlyphHeight - 4, xTitle,
               kBlack);
    image.text(4, 6, "-ImZ, Ohm", kBlack);
}

}  // namespace

RgbImage drawNyquistPicture(const Workspace& ws, int width, int height)
{
    // In fragment mode the set-aside spectrum is the one plotted as measured.
    const MeasuredSpectrum& measured = ws.fragmentMode ? ws.setAside : ws.measured;
    Range xr, yr;
    // All three spectra feed one pair of ranges, so every curve shares the same axes.
    for (size_t i = 0; i < measured.size(); ++i) xr.add(measured.re[i]), yr.add(measured.negIm[i]);
    for (size_t i = 0; i < ws.fitted.size(); ++i) xr.add(ws.fitted.re[i]), yr.add(ws.fitted.negIm[i]);
    for (size_t i = 0; i < ws.simulated.size(); ++i) xr.add(ws.simulated.re[i]), yr.add(ws.simulated.negIm[i]);

    RgbImage image(width, height);
    // The max(..., 1) keeps the plot area at least one pixel wide and tall when the picture is
    // smaller than its margins.
    const Frame f{kLeftMargin,
                  kTopMargin,
                  std::max(width - kLeftMargin - kRightMargin, 1),
                  std::max(height - kTopMargin - kBottomMargin, 1),
                  niceAxis(xr),
                  niceAxis(yr)};
    drawAxes(image, f);

    // Consecutive fitted points are joined by a 2-pixel line; a segment with a non-finite end is
    // skipped, which leaves a gap.
    for (size_t i = 0; i + 1 < ws.fitted.size(); ++i)
        if (f.inside(ws.fitted.re[i], ws.fitted.negIm[i]) && f.inside(ws.fitted.re[i + 1], ws.fitted.negIm[i + 1]))
            image.line(f.px(ws.fitted.re[i]), f.py(ws.fitted.negIm[i]), f.px(ws.fitted.re[i + 1]),
                       f.py(ws.fitted.negIm[i + 1]), kFittedColour, 2);
    for (size_t i = 0; i < ws.simulated.size(); ++i)
        if (f.inside(ws.simulated.re[i], ws.simulated.negIm[i]))
            image.fillRect(f.px(ws.simulated.re[i]) - 1, f.py(ws.simulated.negIm[i]) - 1, 3, 3, kSimulatedColour);
    // Measured points are drawn last, so their circles lie on top of both curves.
    for (size_t i = 0; i < measured.size(); ++i)
        if (f.inside(measured.re[i], measured.negIm[i]))
            image.circle(f.px(measured.re[i]), f.py(measured.negIm[i]), 3, kMeasuredColour);
    return image;
}

}  // namespace quorv
