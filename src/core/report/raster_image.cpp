/*
 * Implements a fixed-size RGB raster that stores three bytes per pixel in row-major order,
 * together with clipped drawing primitives. Every drawing call ends in set(), which ignores
 * coordinates outside the picture, so lines, circles, rectangles and text may run past the edges.
 * at() reads white outside the picture. The constructor limits both sides to 1 ... kMaxSide and
 * paints the background. fromPixels adopts the caller's bytes only when their count matches
 * exactly.
 */
#include "report/raster_image.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "report/raster_font.h"
#include "support/error.h"

namespace quorv {

RgbImage::RgbImage(int width, int height, Rgb background)
{
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        throw Error("Picture size out of range: " + std::to_string(width) + " x " + std::to_string(height));
    width_ = width;
    height_ = height;
    // The sides are widened to size_t before multiplying, so the byte count is not computed in
    // int.
    pixels_.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    fillRect(0, 0, width, height, background);
}

RgbImage RgbImage::fromPixels(int width, int height, std::vector<std::uint8_t> pixels)
{
    // Constructing the image first checks the size and sets up the buffer that the byte count is
    // compared against. The background fill is then replaced by the caller's pixels.
    RgbImage image(width, height);
    if (pixels.size() != image.pixels_.size())
        throw Error("Picture data of " + std::to_string(pixels.size()) + " bytes for " + std::to_string(width) + " x " +
                    std::to_string(height) + " pixels");
    image.pixels_ = std::move(pixels);
    return image;
}

Rgb RgbImage::at(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return kWhite;
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 3;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
}

void RgbImage::set(int x, int y, Rgb colour)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 3;
    pixels_[i] = colour.r;
    pixels_[i + 1] = colour.g;
    pixels_[i + 2] = colour.b;
}

void RgbImage::fillRect(int left, int top, int width, int height, Rgb colour)
{
    // Both loop ranges are clamped to the picture, so rectangles partly or wholly outside cost
    // nothing extra. A width or height of zero or less draws nothing.
    for (int y = std::max(top, 0); y < std::min(top + height, height_); ++y)
        for (int x = std::max(left, 0); x < std::min(left + width, width_); ++x) set(x, y, colour);
}

void RgbImage::line(int x0, int y0, int x1, int y1, Rgb colour, int thickness)
{
    // Endpoints far outside (a wild data point) are not walked pixel by pixel.
    constexpr int kReach = 4 * kMaxSide;
    if (std::abs(x0) > kReach || std::abs(y0) > kReach || std::abs(x1) > kReach || std::abs(y1) > kReach) return;
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    // A square with side thickness is stamped at each step, offset by half. Thickness 3 gives half
    // 1 and covers x0-1 to x0+1, while an even thickness extends one pixel further right and down.
    const int half = (thickness - 1) / 2;
    // This is Bresenham's integer error term, with dy held negative. At each step it decides
    // whether x, y or both advance, so the walk ends exactly at (x1, y1).
    int err = dx + dy;
    for (;;) {
        fillRect(x0 - half, y0 - half, thickness, thickness, colour);
        if (x0 == x1 && y0 == y1) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void RgbImage::circle(int cx, int cy, int radius, Rgb colour)
{
    // Midpoint circle: the eight symmetric points of each step.
    int x = radius, y = 0, err = 1 - radius;
    // The loop walks one octant until x falls below y, and err tells whether the midpoint lies
    // inside the circle. A radius of 0 plots the centre eight times.
    while (x >= y) {
        const int px[] = {x, y, -y, -x, -x, -y, y, x};
        const int py[] = {y, x, x, y, -y, -x, -x, -y};
        for (int k = 0; k < 8; ++k) set(cx + px[k], cy + py[k], colour);
        ++y;
        if (err < 0) {
            err += 2 * y + 1;
        } else {
            --x;
            err += 2 * (y - x) + 1;
        }
    }
}

void RgbImage::text(int x, int y, std::string_view text, Rgb colour)
{
    for (char c : text) {
        const auto& columns = glyph(c);
        for (int col = 0; col < kGlyphWidth; ++col)
            for (int row = 0; row < kGlyphHeight; ++row)
                if (columns[static_cast<size_t>(col)] & (1u << row)) set(x + col, y + row, colour);
        x += kGlyphAdvance;
    }
}

}  // namespace quorv
