#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace quorv {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kBlack{0, 0, 0};

// A 24-bit picture in memory, rows top to bottom, three bytes (red, green, blue)
// per pixel: what the report's pictures are made of, whether the window renders
// them or the core's own rasteriser draws them. Drawing clips at the edges.
class RgbImage {
public:
    // The largest side a picture may have: far beyond any report picture, and
    // small enough that a wrong size cannot exhaust memory.
    static constexpr int kMaxSide = 10000;

    RgbImage() = default;
    // Raises quorv::Error for a side outside 1 ... kMaxSide.
    RgbImage(int width, int height, Rgb background = kWhite);
    // A picture rendered elsewhere (the window's board and chart): width * height * 3
    // bytes; raises quorv::Error when the size or the byte count is wrong.
    static RgbImage fromPixels(int width, int height, std::vector<std::uint8_t> pixels);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return pixels_.empty(); }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }

    Rgb at(int x, int y) const;
    void set(int x, int y, Rgb colour);
    void fillRect(int left, int top, int width, int height, Rgb colour);
    // A straight line (Bresenham) drawn with a square pen of the given thickness.
    void line(int x0, int y0, int x1, int y1, Rgb colour, int thickness = 1);
    // A circle outline, the measured points' marker.
    void circle(int cx, int cy, int radius, Rgb colour);
    // Text in the built-in 5 x 7 font with its top left corner at (x, y).
    void text(int x, int y, std::string_view text, Rgb colour);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace quorv
