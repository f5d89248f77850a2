/*
 * Splits imported text into numbered lines and formats file text for messages. This covers
 * trimming, blank tests, a display form that keeps UTF-8, reads other bytes as Latin-1 and cuts to
 * a length, and the count and "line N" phrases used by notes and errors.
 */
#include "files/import/import_text.h"

namespace quorv {
namespace {

bool isBlankChar(char c) { return c == ' ' || c == '\t'; }

// The length of the valid UTF-8 sequence starting at s[i], or 0 when there is none.
std::size_t utf8SequenceLength(std::string_view s, std::size_t i)
{
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char lead = byte(i);
    // Leads C2 to DF give 2 bytes, E0 to EF give 3 and F0 to F4 give 4. ASCII, continuation bytes,
    // C0, C1 and leads above F4 give 0, as does a sequence cut off by the end or holding a byte
    // not of the form 10xxxxxx.
    std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || i + length > s.size()) return 0;
    for (std::size_t k = 1; k < length; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    return length;
}

void appendLatin1(std::string& out, unsigned char c)
{
    // Latin-1 byte c is code point c, encoded in two UTF-8 bytes; for example 0xE9 gives C3 A9.
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
}

}  // namespace

ImportText::ImportText(std::string_view all) : text(all)
{
    std::size_t start = 0;
    std::size_t number = 1;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i] != '\n' && all[i] != '\r') continue;
        lines.push_back({all.substr(start, i - start), number++});
        // CR LF ends one line, not two. A final line end adds no empty line, and an empty text has
        // no lines.
        if (all[i] == '\r' && i + 1 < all.size() && all[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < all.size()) lines.push_back({all.substr(start), number});
}

std::string_view trimBlanks(std::string_view s)
{
    while (!s.empty() && isBlankChar(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlankChar(s.back())) s.remove_suffix(1);
    return s;
}

bool isBlank(std::string_view s) { return trimBlanks(s).empty(); }

std::string displayText(std::string_view s, std::size_t maxChars)
{
    std::string out;
    std::size_t chars = 0;
    for (std::size_t i = 0; i < s.size(); ++chars) {
        if (chars == maxChars) return out + "...";
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out += c < 0x20 || c == 0x7F ? ' ' : static_cast<char>(c);
            ++i;
        } else if (std::size_t length = utf8SequenceLength(s, i)) {
            out.append(s.substr(i, length));
            i += length;
        } else {
            appendLatin1(out, c);
            ++i;
        }
    }
    return out;
}

std::string countOf(std::size_t n, const std::string& noun)
{
    return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

std::string atLine(std::size_t line, const std::string& why) { return "line " + std::to_string(line) + ": " + why; }

}  // namespace quorv
