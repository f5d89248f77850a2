#pragma once

#include <QString>

namespace quorv::app {

// A text of the core as the window shows it: the misspellings that some of the
// program's texts carry ("C - Capasitor", "Invalid numeric imput: Points!") are
// corrected on the screen. No file holds these texts, so nothing read or written
// changes.
QString displayedText(const QString& text);
QString displayedText(const char* text);

}  // namespace quorv::app
