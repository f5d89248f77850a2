#include "text/number_tokens.h"

#include <cmath>

#include "support/error.h"
#include "text/number_parse.h"

namespace quorv {
namespace {

bool isSeparator(char c) { return static_cast<unsigned char>(c) <= 32; }

bool looksInteger(std::string_view token)
{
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

bool NumberTokenReader::onlySeparatorsLeft() const
{
    for (size_t i = pos_; i < text_.size(); ++i)
        if (!isSeparator(text_[i])) return false;
    return true;
}

std::string NumberTokenReader::readToken()
{
    skipSeparators();
    lastLine_ = line_;
    size_t start = pos_;
    while (pos_ < text_.size() && !isSeparator(text_[pos_]) && pos_ - start < kMaxTokenLength) ++pos_;
    return std::string(text_.substr(start, pos_ - start));
}

double NumberTokenReader::readReal()
{
    std::string token = readToken();
    if (token.empty()) return 0.0;
    auto value = parseReal(token);
    if (!value || token[0] == ' ')
        throw Error("line " + std::to_string(line_) + ": \"" + token + "\" is not a number");
    return *value;
}

long long NumberTokenReader::readInteger()
{
    std::string token = readToken();
    if (token.empty()) return 0;
    if (!looksInteger(token) || token.size() > 18)
        throw Error("line " + std::to_string(line_) + ": \"" + token + "\" is not an integer");
    return std::stoll(token);
}

std::string NumberTokenReader::readLine()
{
    lastLine_ = line_;
    size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] != '\n' && text_[pos_] != '\r') ++pos_;
    std::string line(text_.substr(start, pos_ - start));
    if (pos_ < text_.size()) advance();
    if (pos_ < text_.size() && text_[pos_ - 1] == '\r' && text_[pos_] == '\n') advance();
    return line;
}

void NumberTokenReader::skipLine() { readLine(); }

std::string NumberTokenReader::readScannedLine()
{
    skipSeparators();
    return readLine();
}

}  // namespace quorv
