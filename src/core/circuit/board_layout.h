#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quorv {

struct BoardRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    int right() const { return left + width; }
    int bottom() const { return top + height; }
    bool contains(int x, int y) const { return x >= left && x < right() && y >= top && y < bottom(); }
    bool operator==(const BoardRect&) const = default;
};

enum class WireKind { LeftLead, RightLead, Marker, Connector, Bridge };

struct BoardWire {
    WireKind kind;
    BoardRect rect;
    int element;  // element number, -1 for bridging wires
};

struct BoardCaption {
    std::string text;
    BoardRect rect;
};

// Geometry of the circuit drawing, built by the same insertions as the circuit
// code, so that the window, the library pictures and the report draw one model.
// Every element takes a 50-pixel slot (left lead, caption, right lead); a series
// insertion shifts what lies right of the slot by 55 pixels and adds a 5-pixel
// marker, a parallel insertion opens a row 30 pixels below with two 32-pixel
// connectors. Captions are indexed by element number.
class BoardLayout {
public:
    static constexpr int kSlotWidth = 50;
    static constexpr int kSeriesShift = 55;
    static constexpr int kMarkerWidth = 5;
    static constexpr int kParallelOffset = 30;
    static constexpr int kConnectorHeight = 32;
    static constexpr int kWireThickness = 2;
    static constexpr int kCaptionRaise = 5;
    static constexpr int kCaptionHeight = 13;
    static constexpr int kInitialScrollWidth = 260;
    static constexpr int kInitialScrollHeight = 140;
    static constexpr BoardRect kStartLine = {2, 60, 18, 2};

    // Width in pixels of a caption text; the window passes its font metrics.
    using CaptionMeasure = std::function<int(const std::string&)>;

    explicit BoardLayout(CaptionMeasure measure = {});
    // The window sets its font metrics once, before the first element is placed.
    void setCaptionMeasure(CaptionMeasure measure) { measure_ = std::move(measure); }

    void placeFirst(const std::string& caption);
    void placeSeries(int clicked, const std::string& caption);
    void placeParallel(int clicked, const std::string& caption);
    void clear();

    const std::vector<BoardCaption>& captions() const { return captions_; }
    const std::vector<BoardWire>& wires() const { return wires_; }
    int scrollWidth() const { return scrollWidth_; }
    int scrollHeight() const { return scrollHeight_; }

    // The element whose caption holds the point, if any.
    std::optional<int> elementAt(int x, int y) const;

private:
    int measure(const std::string& caption) const;
    void addElement(int slotLeft, int wireTop, const std::string& caption);
    int slotEnd(int element) const;
    int wireTop(int element) const;

    CaptionMeasure measure_;
    std::vector<BoardCaption> captions_;
    std::vector<BoardWire> wires_;
    int scrollWidth_ = kInitialScrollWidth;
    int scrollHeight_ = kInitialScrollHeight;
};

}  // namespace quorv
