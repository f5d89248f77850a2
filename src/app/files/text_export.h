#pragma once

#include <QString>
#include <string>

namespace quorv::app {

// Writes text to path through a temporary file that replaces it only when every byte
// was written, so a failed export never leaves a partial file in place of a good one.
// Returns the failure text, or an empty text on success.
QString saveTextFile(const QString& path, const std::string& text);

}  // namespace quorv::app
