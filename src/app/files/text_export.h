#pragma once

#include <QString>
#include <string>

namespace quorv::app {

// Writes text (or the bytes of an encoded picture) to path through the core's writer:
// a temporary file replaces it only when every byte was written, so a failed export
// never leaves a partial file in place of a good one. Returns the failure text with
// the system's reason ("Cannot write "PATH": REASON"), or an empty text on success.
QString saveTextFile(const QString& path, const std::string& text);

}  // namespace quorv::app
