#pragma once

#include <string>
#include <string_view>

namespace quorv {

// A text from a file or a command line made safe to show in a message: every byte
// that is not printable text is written as \xNN (two upper-case hex digits). Not
// printable are the control characters (codes 0 to 31 and 127, line ends and tabs
// included), the C1 controls U+0080 ... U+009F, and bytes that do not form valid
// UTF-8. Valid UTF-8 letters and signs stay as they are, and a backslash stays a
// backslash, so the result of a printable text is that text again.
std::string printableText(std::string_view text);

// The same for messages of several lines: the line ends ("\n" and "\r", which a
// progress line uses to start over) are kept.
std::string printableLines(std::string_view text);

}  // namespace quorv
