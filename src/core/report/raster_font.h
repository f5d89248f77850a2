#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace quorv {

// A small built-in bitmap font for captions and axis numbers of the pictures the
// core draws without a window toolkit: printable ASCII, 5 x 7 pixels a glyph,
// one blank column between glyphs. Other characters draw as "?".
inline constexpr int kGlyphWidth = 5;
inline constexpr int kGlyphHeight = 7;
inline constexpr int kGlyphAdvance = kGlyphWidth + 1;

// The glyph's columns from the left; bit 0 is the top row.
const std::array<std::uint8_t, kGlyphWidth>& glyph(char c);

// Width in pixels of a text drawn in the font (no trailing blank column).
int textWidth(std::string_view text);

}  // namespace quorv
