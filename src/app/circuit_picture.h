#pragma once

#include <QImage>
#include <string>

class QFont;

namespace quorv {
class Circuit;
}

namespace quorv::app {

// A circuit drawn as the board draws it, on white and cut to the drawing with a
// small margin: the pictures of the library, the suggestion ranking and the report
// come from the same layout model as the board, so they never drift from it.
QImage circuitImage(const Circuit& circuit, const QFont& baseFont);

// The picture of a circuit code, built by replaying the code with the board's font.
QImage circuitCodeImage(const std::string& code, const QFont& baseFont);

}  // namespace quorv::app
