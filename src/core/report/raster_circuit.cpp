#include "report/raster_circuit.h"

#include <algorithm>

#include "report/raster_font.h"

namespace quorv {
namespace {

constexpr int kMargin = 10;
constexpr Rgb kWireColour{0, 0, 160};

}  // namespace

RgbImage drawCircuitPicture(const BoardLayout& board)
{
    int right = BoardLayout::kStartLine.right(), bottom = BoardLayout::kStartLine.bottom();
    for (const BoardWire& w : board.wires()) {
        right = std::max(right, w.rect.right());
        bottom = std::max(bottom, w.rect.bottom());
    }
    for (const BoardCaption& c : board.captions()) {
        right = std::max(right, c.rect.right());
        bottom = std::max(bottom, c.rect.bottom());
    }
    // The drawing starts near the board's top left corner; its top rows stay empty,
    // so the picture starts a margin above the first row of wires.
    const int top = std::max(0, BoardLayout::kStartLine.top - BoardLayout::kCaptionRaise - kMargin);
    RgbImage image(std::min(right + kMargin, RgbImage::kMaxSide), std::min(bottom - top + kMargin, RgbImage::kMaxSide));
    const BoardRect start = BoardLayout::kStartLine;
    image.fillRect(start.left, start.top - top, start.width, start.height, kWireColour);
    for (const BoardWire& w : board.wires())
        image.fillRect(w.rect.left, w.rect.top - top, w.rect.width, w.rect.height, kWireColour);
    for (const BoardCaption& c : board.captions()) {
        const int x = c.rect.left + (c.rect.width - textWidth(c.text)) / 2;
        const int y = c.rect.top - top + (c.rect.height - kGlyphHeight) / 2;
        image.text(x, y, c.text, kBlack);
    }
    return image;
}

}  // namespace quorv
