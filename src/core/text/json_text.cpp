#include "text/json_text.h"

#include <cstdio>

namespace quorv {

std::string jsonString(const std::string& text) {
    std::string s = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') s += '\\';
        if (static_cast<unsigned char>(c) < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
            s += buf;
            continue;
        }
        s += c;
    }
    return s + "\"";
}

}  // namespace quorv
