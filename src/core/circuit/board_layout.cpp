/*
 * Keeps the circuit drawing as rectangles of wires and captions, edited in place by each
 * insertion. addElement lays out one slot: left lead, caption, right lead. slotEnd finds the end
 * of an element's slot from its right lead. placeSeries shifts everything right of that end and
 * bridges other rows that end there. placeParallel pushes everything below the row down, lengthens
 * the connectors that cross it, and hangs the new element between two new connectors. Scroll sizes
 * grow with each insertion, and clear restores them.
 */
#include "circuit/board_layout.h"

#include <algorithm>
#include <set>

#include "text/number_parse.h"

namespace quorv {

BoardLayout::BoardLayout(CaptionMeasure measure) : measure_(std::move(measure)) {}

int BoardLayout::measure(const std::string& caption) const
{
    // Without font metrics a bold 8-point caption is about 7 pixels a character.
    int width = measure_ ? measure_(caption) : static_cast<int>(caption.size()) * 7 + 2;
    // The clamp keeps both leads from going negative: without font metrics, 10 characters measure
    // 72 and become 50.
    return std::clamp(width, 0, kSlotWidth);
}

void BoardLayout::addElement(int slotLeft, int top, const std::string& caption)
{
    int element = static_cast<int>(captions_.size());
    int width = measure(caption);
    // Leads share what the caption leaves of the slot; the right one takes the rounding.
    int leftLead = static_cast<int>(roundHalfEven((kSlotWidth - width) / 2.0));
    int rightLead = kSlotWidth - width - leftLead;
    wires_.push_back({WireKind::LeftLead, {slotLeft, top, leftLead, kWireThickness}, element});
    captions_.push_back({caption, {slotLeft + leftLead, top - kCaptionRaise, width, kCaptionHeight}});
    wires_.push_back({WireKind::RightLead, {slotLeft + leftLead + width, top, rightLead, kWireThickness}, element});
}

int BoardLayout::slotEnd(int element) const
{
    const BoardRect& caption = captions_.at(static_cast<size_t>(element)).rect;
    for (const BoardWire& w : wires_)
        if (w.kind == WireKind::RightLead && w.rect.left == caption.right() &&
            w.rect.top == caption.top + kCaptionRaise)
            return w.rect.right();
    return caption.right();
}

int BoardLayout::wireTop(int element) const
{
    // This reverses the raise that addElement applies to the caption.
    return captions_.at(static_cast<size_t>(element)).rect.top + kCaptionRaise;
}

void BoardLayout::placeFirst(const std::string& caption)
{
    clear();
    addElement(kStartLine.right(), kStartLine.top, caption);
}

void BoardLayout::placeSeries(int clicked, const std::string& caption)
{
    const int x = slotEnd(clicked);
    const int row = wireTop(clicked);
    std::set<int> bridgedRows;
    for (const BoardWire& w : wires_)
        if (w.kind != WireKind::Connector && w.rect.top != row && w.rect.right() == x) bridgedRows.insert(w.rect.top);
    for (BoardWire& w : wires_) {
        // A connector standing at x - kWireThickness belongs to a branch that closes at x, so it
        // moves right with the shifted part.
        int from = w.kind == WireKind::Connector ? x - kWireThickness : x;
        if (w.rect.left >= from) w.rect.left += kSeriesShift;
    }
    for (BoardCaption& c : captions_)
        if (c.rect.left >= x) c.rect.left += kSeriesShift;
    for (int top : bridgedRows) wires_.push_back({WireKind::Bridge, {x, top, kSeriesShift, kWireThickness}, -1});
    int element = static_cast<int>(captions_.size());
    wires_.push_back({WireKind::Marker, {x, row, kMarkerWidth, kWireThickness}, element});
    addElement(x + kMarkerWidth, row, caption);
    scrollWidth_ += measure(caption) + 36;
}

void BoardLayout::placeParallel(int clicked, const std::string& caption)
{
    const int x = slotEnd(clicked);
    const int row = wireTop(clicked);
    const int below = row + kWireThickness;
    for (BoardWire& w : wires_) {
        // Wires below the row move down. Connectors that reach past it grow instead, so existing
        // parallel branches stay joined.
        if (w.rect.top > below)
            w.rect.top += kParallelOffset;
        else if (w.kind == WireKind::Connector && w.rect.bottom() > below)
            w.rect.height += kParallelOffset;
    }
    for (BoardCaption& c : captions_)
        if (c.rect.top > below) c.rect.top += kParallelOffset;
    int element = static_cast<int>(captions_.size());
    // The new element takes the same horizontal span as the clicked slot, kParallelOffset lower.
    int slotLeft = x - kSlotWidth;
    wires_.push_back({WireKind::Connector, {slotLeft, row, kWireThickness, kConnectorHeight}, element});
    wires_.push_back({WireKind::Connector, {x - kWireThickness, row, kWireThickness, kConnectorHeight}, element});
    addElement(slotLeft, row + kParallelOffset, caption);
    scrollHeight_ += kParallelOffset;
}

void BoardLayout::clear()
{
    captions_.clear();
    wires_.clear();
    scrollWidth_ = kInitialScrollWidth;
    scrollHeight_ = kInitialScrollHeight;
}

std::optional<int> BoardLayout::elementAt(int x, int y) const
{
    // When captions overlap, the lowest element number wins.
    for (size_t i = 0; i < captions_.size(); ++i)
        if (captions_[i].rect.contains(x, y)) return static_cast<int>(i);
    return std::nullopt;
}

}  // namespace quorv
