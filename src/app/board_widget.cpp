/*
 * Draws the circuit board from the circuit's BoardLayout and turns mouse presses into element
 * numbers. The free functions hold the shared look: a bold caption font, a caption measure that
 * adds 2 pixels to the text width, and painting of the start line, wires (markers red) and centred
 * captions. The widget sizes itself to the layout's scroll range in refresh, paints either the
 * layout or the empty-board hint, and on a press emits objectClicked with the hit element (-1 for
 * the start area) and the global position of that object's top-left corner.
 */
#include "board_widget.h"

#include <QMouseEvent>
#include <QPainter>

#include "circuit/circuit.h"

namespace quorv::app {
namespace {

QRect toQt(const BoardRect& r) { return QRect(r.left, r.top, r.width, r.height); }

// The area over the start line where the menus open: taller than the 2-pixel line.
QRect startLineArea()
{
    const BoardRect& line = BoardLayout::kStartLine;
    // The area starts 2 px left of and 10 px above the line, reaches 30 px past its right end and
    // is 22 px tall.
    return QRect(line.left - 2, line.top - 10, line.width + 30, 22);
}

const char* const kStartHint = "Click here to start assembling";

}  // namespace

QFont boardCaptionFont(QFont base)
{
    base.setBold(true);
    return base;
}

BoardLayout::CaptionMeasure boardCaptionMeasure(const QFont& captionFont)
{
    // The metrics are captured by value, so the returned measure keeps working after captionFont
    // is gone.
    return [metrics = QFontMetrics(captionFont)](const std::string& caption) {
        // e.g. a caption 40 px wide measures 42.
        return metrics.horizontalAdvance(QString::fromStdString(caption)) + 2;
    };
}

void paintCircuitLayout(QPainter& painter, const BoardLayout& layout, const QFont& captionFont)
{
    // The incoming wire from the start line to the first element.
    painter.fillRect(toQt(BoardLayout::kStartLine), Qt::black);
    for (const BoardWire& w : layout.wires())
        painter.fillRect(toQt(w.rect), w.kind == WireKind::Marker ? Qt::red : Qt::black);
    painter.setFont(captionFont);
    painter.setPen(Qt::black);
    for (const BoardCaption& c : layout.captions())
        painter.drawText(toQt(c.rect).adjusted(0, -2, 0, 4), Qt::AlignCenter, QString::fromStdString(c.text));
}

BoardWidget::BoardWidget(const Circuit& circuit, QWidget* parent) : QWidget(parent), circuit_(circuit)
{
    setObjectName("circuitBoard");
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    refresh();
}

QFont BoardWidget::captionFont() const { return boardCaptionFont(font()); }

int BoardWidget::captionWidth(const QString& caption) const
{
    return boardCaptionMeasure(captionFont())(caption.toStdString());
}

QSize BoardWidget::sizeHint() const
{
    const BoardLayout& b = circuit_.board();
    return {b.scrollWidth(), b.scrollHeight()};
}

void BoardWidget::refresh()
{
    const BoardLayout& b = circuit_.board();
    setMinimumSize(b.scrollWidth(), b.scrollHeight());
    // Grows the widget to the scroll range but never shrinks it below its current size.
    resize(std::max(width(), b.scrollWidth()), std::max(height(), b.scrollHeight()));
    updateGeometry();
    update();
}

QPoint BoardWidget::hintBaseline() const
{
    const BoardRect& line = BoardLayout::kStartLine;
    // The hint's baseline starts 12 px right of the line's end and 5 px below its top.
    return QPoint(line.right() + 12, line.top + 5);
}

QRect BoardWidget::startArea() const
{
    // The hint says "click here": all of it answers, not only the line beside it.
    QRect hint = fontMetrics().boundingRect(tr(kStartHint)).translated(hintBaseline());
    return startLineArea().united(hint.adjusted(-4, -4, 4, 4));
}

QRect BoardWidget::objectRect(int element) const
{
    if (element < 0) return startLineArea();
    // at() throws for an index past the last caption.
    return toQt(circuit_.board().captions().at(static_cast<size_t>(element)).rect);
}

void BoardWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const BoardLayout& b = circuit_.board();
    if (circuit_.empty()) {
        painter.fillRect(toQt(BoardLayout::kStartLine), Qt::black);
        painter.setPen(QColor(0, 0, 128));
        painter.drawText(hintBaseline(), tr(kStartHint));
        return;
    }
    paintCircuitLayout(painter, b, captionFont());
}

void BoardWidget::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // -2 means nothing was hit; -1 is the start area and 0 upward are caption indices.
    int element = -2;
    if (circuit_.empty()) {
        if (startArea().contains(p)) element = -1;
    } else if (auto hit = circuit_.board().elementAt(p.x(), p.y())) {
        element = *hit;
    } else {
        // A generous hit area: the caption's rectangle grown by a few pixels.
        for (size_t i = 0; i < circuit_.board().captions().size(); ++i)
            if (objectRect(static_cast<int>(i)).adjusted(-4, -4, 4, 4).contains(p)) element = static_cast<int>(i);
    }
    if (element == -2) return;
    emit objectClicked(element, mapToGlobal(objectRect(element).topLeft()));
}

}  // namespace quorv::app
