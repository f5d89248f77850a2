#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quorv {

// One line of an imported file, without its line end, and its 1-based number for
// messages.
struct TextLine {
    std::string_view text;
    std::size_t number;
};

// The text of a file being imported, split once into lines at LF, CR LF or a lone
// CR (instruments write all three). The lines are views into the text, so it must
// outlive them.
struct ImportText {
    explicit ImportText(std::string_view text);

    std::string_view text;
    std::vector<TextLine> lines;

    // The first line, or "" for an empty file.
    std::string_view firstLine() const { return lines.empty() ? std::string_view() : lines[0].text; }
};

// Without leading and trailing blanks and tabs.
std::string_view trimBlanks(std::string_view s);
bool isBlank(std::string_view s);

// A file's text shown in a message or a preview: valid UTF-8 stays as it is, any
// other byte above 127 is taken as Latin-1 (as older instrument software writes a
// degree or micro sign), control characters become blanks, and the text is cut
// after maxChars characters with "...".
std::string displayText(std::string_view s, std::size_t maxChars = 60);

// "1 line", "2 lines": a count and its noun for notes.
std::string countOf(std::size_t n, const std::string& noun);

// "line N: why", the form of every message that points at a line.
std::string atLine(std::size_t line, const std::string& why);

}  // namespace quorv
