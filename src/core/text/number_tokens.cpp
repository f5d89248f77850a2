/*
 * Tokenizes the data and project files over a view of a text it does not own, so the text must
 * outlive the reader. A position and a line counter move together: advance() is the only step that
 * counts line ends, and every read either goes through it or stops short of a line end. lastLine_
 * records the line on which each token or line read began.
 */
#include "text/number_tokens.h"

#include <cmath>

#include "support/error.h"
#include "text/number_parse.h"
#include "text/printable_text.h"

namespace quorv {
namespace {

// Bytes from 128 up count as token characters, not as separators.
bool isSeparator(char c) { return static_cast<unsigned char>(c) <= 32; }

bool looksInteger(std::string_view token)
{
    // An optional sign followed by at least one digit and nothing else.
    size_t i = (!token.empty() && (token[0] == '+' || token[0] == '-')) ? 1 : 0;
    if (i == token.size()) return false;
    for (; i < token.size(); ++i)
        if (token[i] < '0' || token[i] > '9') return false;
    return true;
}

}  // namespace

void NumberTokenReader::advance()
{
    char c = text_[pos_++];
    // CR LF, LF and a lone CR each end one line.
    if (c == '\n' || (c == '\r' && (pos_ >= text_.size() || text_[pos_] != '\n'))) ++line_;
}

void NumberTokenReader::skipSeparators()
{
    while (pos_ < text_.size() && isSeparator(text_[pos_])) advance();
}

// Steps with ++pos_ instead of advance(): the loop never passes a line end, so the line count
// stays unchanged.
bool NumberTokenReader::atLineEnd()
{
    while (pos_ < text_.size() && isSeparator(text_[pos_]) && text_[pos_] != '\n' && text_[pos_] != '\r') ++pos_;
    return pos_ >= text_.size() || text_[pos_] == '\n' || text_[pos_] == '\r';
}

bool NumberTokenReader::onlySeparatorsLeft() const
{
    for (size_t i = pos_; i < text_.size(); ++i)
        if (!isSeparator(text_[i])) return false;
    return true;
}

std::string_view NumberTokenReader::nextToken()
{
    skipSeparators();
    lastLine_ = line_;
    // A longer run of token characters is cut at kMaxTokenLength, and its remainder is returned by
    // the next call.
    size_t start = pos_;
    while (pos_ < text_.size() && !isSeparator(text_[pos_]) && pos_ - start < kMaxTokenLength) ++pos_;
    return text_.substr(start, pos_ - start);
}

std::string NumberTokenReader::readToken() { return std::string(nextToken()); }

double NumberTokenReader::readReal()
{
    std::string_view token = nextToken();
    // At the end of the text there is no token, and the missing number reads as 0.
    if (token.empty()) return 0.0;
    auto value = parseReal(token);
    // line_ equals lastLine_ here, because a token never contains a line end.
    if (!value) throw Error("line " + std::to_string(line_) + ": \"" + printableText(token) + "\" is not a number");
    return *value;
}

long long NumberTokenReader::readInteger()
{
    std::string_view token = nextToken();
    if (token.empty()) return 0;
    // At most 18 characters, sign included, so stoll cannot overflow.
    if (!looksInteger(token) || token.size() > 18)
        throw Error("line " + std::to_string(line_) + ": \"" + printableText(token) + "\" is not an integer");
    return std::stoll(std::string(token));
}

std::string NumberTokenReader::readLine()
{
    size_t end = pos_;
    while (end < text_.size() && text_[end] != '\n' && text_[end] != '\r') ++end;
    std::string line(text_.substr(pos_, end - pos_));
    skipLine();
    return line;
}

void NumberTokenReader::skipLine()
{
    lastLine_ = line_;
    while (pos_ < text_.size() && text_[pos_] != '\n' && text_[pos_] != '\r') ++pos_;
    // For "\r\n" the first advance() does not count the CR, because an LF follows; the second
    // counts the LF, so the pair adds one line.
    if (pos_ < text_.size()) advance();
    if (pos_ < text_.size() && text_[pos_ - 1] == '\r' && text_[pos_] == '\n') advance();
}

std::string NumberTokenReader::readScannedLine()
{
    // Separators include CR and LF, so blank lines are skipped and the line starts at its first
    // visible character.
    skipSeparators();
    return readLine();
}

}  // namespace quorv
