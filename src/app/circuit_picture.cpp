#include "circuit_picture.h"

#include <QPainter>

#include "board_widget.h"
#include "circuit/circuit.h"

namespace quorv::app {
namespace {

constexpr int kMargin = 8;

QRect toQt(const BoardRect& r) { return QRect(r.left, r.top, r.width, r.height); }

// Everything the layout draws: the start line, the wires and the captions as drawn
// (a caption's text reaches a little above and below its rectangle).
QRect drawingExtent(const BoardLayout& layout)
{
    QRect extent = toQt(BoardLayout::kStartLine);
    for (const BoardWire& w : layout.wires()) extent |= toQt(w.rect);
    for (const BoardCaption& c : layout.captions()) extent |= toQt(c.rect).adjusted(0, -2, 0, 4);
    return extent;
}

}  // namespace

QImage circuitImage(const Circuit& circuit, const QFont& baseFont)
{
    const QRect extent = drawingExtent(circuit.board()).adjusted(-kMargin, -kMargin, kMargin, kMargin);
    QImage image(extent.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(-extent.topLeft());
    paintCircuitLayout(painter, circuit.board(), boardCaptionFont(baseFont));
    return image;
}

QImage circuitCodeImage(const std::string& code, const QFont& baseFont)
{
    Circuit circuit(boardCaptionMeasure(boardCaptionFont(baseFont)));
    circuit.replay(code);
    return circuitImage(circuit, baseFont);
}

}  // namespace quorv::app
