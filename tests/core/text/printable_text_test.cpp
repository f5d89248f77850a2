/*
 * Tests printableText and printableLines. printableText keeps printable ASCII and well-formed
 * UTF-8 above U+009F, and writes every other byte as \xHH in uppercase hex. printableLines does
 * the same except that it keeps CR and LF.
 */
#include "text/printable_text.h"

#include <gtest/gtest.h>

#include <string>

namespace quorv {
namespace {

// The strings are std::string, and cases with control bytes give explicit lengths, so an embedded
// NUL stays part of the text.
struct PrintableCase {
    const char* name;
    std::string text;
    std::string shown;
};

class PrintableText : public testing::TestWithParam<PrintableCase> {};

TEST_P(PrintableText, EscapesWhatIsNotPrintable)
{
    const PrintableCase& c = GetParam();
    // A well-formed sequence for a C1 control (C2 85) is still escaped byte by byte, and each byte
    // of an ill-formed or cut sequence is escaped separately.
    EXPECT_EQ(printableText(c.text), c.shown);
    // What is shown is printable itself.
    EXPECT_EQ(printableText(c.shown), c.shown);
}

// Printable: ASCII 32 ... 126 and valid UTF-8 beyond U+009F (RFC 3629, table 3-7 of
// the Unicode standard for the well-formed byte sequences).
const PrintableCase kCases[] = {
    {"PlainText", "R2 = 1.5e3 \\ ok", "R2 = 1.5e3 \\ ok"},
    {"ControlCharacters",
     std::string("a\x01"
                 "b\tc\x1B[2J\x7F",
                 10),
     "a\\x01b\\x09c\\x1B[2J\\x7F"},
    {"NulByte",
     std::string("4\0"
                 "1",
                 3),
     "4\\x001"},
    {"LineEnds", "1\r\n2", "1\\x0D\\x0A2"},
    {"Utf8Letters",
     "\xCE\xA9 \xC2\xB0"
     "C \xE2\x82\xAC \xF0\x9F\x94\x8B",
     "\xCE\xA9 \xC2\xB0"
     "C \xE2\x82\xAC \xF0\x9F\x94\x8B"},
    {"Latin1Byte",
     "25\xB0"
     "C",
     "25\\xB0C"},
    {"C1Control",
     "a\xC2\x85"
     "b",
     "a\\xC2\\x85b"},
    {"OverlongSlash", "\xC0\xAF", "\\xC0\\xAF"},
    {"Surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
    {"BeyondUnicode", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
    {"CutSequence", "ab\xE2\x82", "ab\\xE2\\x82"},
};
INSTANTIATE_TEST_SUITE_P(Texts, PrintableText, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrintableLines, KeepsLineEndsOnly)
{
    // The line ends stay as they are, while the \x01 and the trailing tab are still escaped.
    EXPECT_EQ(printableLines("first\x01\nsecond\r\n\t"), "first\\x01\nsecond\r\n\\x09");
}

}  // namespace
}  // namespace quorv
