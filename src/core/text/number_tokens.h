#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorv {

// Reads the text of a data or project file the way its readers need it: number
// tokens separated by characters with codes 0 to 32, whole lines, and "scanned"
// lines that start at the first visible character. A token is at most 64
// characters long and uses "." as its decimal separator; at the end of the text a
// missing number reads as 0. A token that is not a number raises quorv::Error with
// the line number, which the readers turn into their own message.
class NumberTokenReader {
public:
    static constexpr size_t kMaxTokenLength = 64;

    explicit NumberTokenReader(std::string_view text) : text_(text) {}

    double readReal();
    // A count or other integer read as a token; a fraction or exponent is an error.
    long long readInteger();
    // The next token as text ("" at the end), without conversion.
    std::string readToken();

    // The rest of the current line (without its line end), moving to the next line.
    std::string readLine();
    // Skips to the beginning of the next line ("rest of the line ignored").
    void skipLine();
    // Skips characters with codes 0 to 32, then reads a line.
    std::string readScannedLine();

    bool atEnd() const { return pos_ >= text_.size(); }
    // Skips separators up to the end of the current line (not beyond); true when no
    // token is left on the line, that is a line end or the end of the text follows.
    bool atLineEnd();
    // Only separators (codes 0 to 32) remain.
    bool onlySeparatorsLeft() const;
    // 1-based line of the reading position, for messages.
    size_t lineNumber() const { return line_; }
    // 1-based line on which the last token or line read began (after skipped separators).
    size_t lastLineNumber() const { return lastLine_; }

private:
    // The next token, a view into the text (no copy).
    std::string_view nextToken();
    void skipSeparators();
    void advance();

    std::string_view text_;
    size_t pos_ = 0;
    size_t line_ = 1;
    size_t lastLine_ = 1;
};

}  // namespace quorv
