#include "files/point_count.h"

#include <string>

#include "support/error.h"
#include "text/number_parse.h"
#include "text/printable_text.h"

namespace quorv {
namespace {

// A line quoted in a message, cut short so that a huge line stays readable, with
// bytes that are not printable text escaped.
std::string quoted(std::string_view text)
{
    constexpr std::size_t kShown = 40;
    if (text.size() <= kShown) return "\"" + printableText(text) + "\"";
    return "\"" + printableText(text.substr(0, kShown)) + "...\"";
}

}  // namespace

std::size_t checkedPointCount(long long count, std::size_t fileSize, std::size_t line)
{
    std::string where = "line " + std::to_string(line) + ": ";
    if (count < 0) throw Error(where + "negative point count " + std::to_string(count));
    if (count > 2147483647LL || static_cast<unsigned long long>(count) > fileSize)
        throw Error(where + "a file of " + std::to_string(fileSize) + " bytes cannot hold " + std::to_string(count) +
                    " points");
    return static_cast<std::size_t>(count);
}

std::size_t pointCountFromText(std::string_view text, std::size_t fileSize, std::size_t line)
{
    auto count = parseInteger(text);
    if (!count) throw Error("line " + std::to_string(line) + ": " + quoted(text) + " is not a point count");
    return checkedPointCount(*count, fileSize, line);
}

}  // namespace quorv
