#pragma once

#include <QWidget>

#include "circuit/board_layout.h"

class QPainter;

namespace quorv {
class Circuit;
}

namespace quorv::app {

// The board's look, shared with the pictures of circuits drawn off the board (the
// library, the suggestion ranking and the report): bold captions, black wires and
// red series markers over the layout model.
QFont boardCaptionFont(QFont base);
BoardLayout::CaptionMeasure boardCaptionMeasure(const QFont& captionFont);
void paintCircuitLayout(QPainter& painter, const BoardLayout& layout, const QFont& captionFont);

// Draws the circuit board from the core layout model: leads, markers, connectors,
// bridging wires and bold captions, or the start line with its hint while the
// board is empty. A click on a caption or on the start line is reported with the
// element number (-1 for the start line) and the screen position of the object's
// top-left corner, where the popup menus open.
class BoardWidget : public QWidget {
    Q_OBJECT
public:
    explicit BoardWidget(const Circuit& circuit, QWidget* parent = nullptr);

    // Font metrics of the bold captions, for the layout model.
    int captionWidth(const QString& caption) const;
    // The board's scroll range: what the area around it should show.
    QSize sizeHint() const override;
    // Re-reads the layout's scroll range and repaints.
    void refresh();
    // The rectangle of an element's caption (of the start line for -1), where the
    // menus open.
    QRect objectRect(int element) const;

signals:
    void objectClicked(int element, QPoint globalTopLeft);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QFont captionFont() const;
    // Where the start hint is written, and what a click on the empty board may hit:
    // the start line and the hint.
    QPoint hintBaseline() const;
    QRect startArea() const;

    const Circuit& circuit_;
};

}  // namespace quorv::app
