#include "text/json_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "text/printable_text.h"

namespace quorv {
namespace {

void appendEscaped(std::string& out, std::string_view printable)
{
    for (char c : printable) {
        // A backslash from printableText's \xNN is doubled, so a JSON reader gets the text \xNN
        // back.
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
}

}  // namespace

std::string jsonString(std::string_view text)
{
    std::string out = "\"";
    std::size_t runStart = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size();
        const auto c = end ? 0 : static_cast<unsigned char>(text[i]);
        if (!end && c >= 0x20 && c != 0x7F) continue;
        // A run of bytes without ASCII controls: valid UTF-8 as it is, the rest escaped.
        appendEscaped(out, printableText(text.substr(runStart, i - runStart)));
        runStart = i + 1;
        if (end) break;
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(c));
        out += buffer;
    }
    return out + "\"";
}

std::string jsonNumber(double value)
{
    if (!std::isfinite(value)) return "null";
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general).ptr;
    return std::string(buffer, end);
}

}  // namespace quorv
