/*
 * Splits a text by finding each separator in turn and copying the span before it: "a,,b" at ','
 * gives "a", "" and "b".
 */
#include "text/split.h"

namespace quorv {

std::vector<std::string> splitAt(std::string_view text, char separator)
{
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        size_t at = text.find(separator, start);
        fields.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return fields;
}

}  // namespace quorv
