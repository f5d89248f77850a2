/*
 * Reads a delimited numeric table from imported text. Blank and "#" lines are dropped, and the
 * delimiter and decimal mark are those of the dialect under which most lines are numeric rows. The
 * line just before the first numeric row, if any, is the header, whose names choose the columns;
 * without one, exactly three columns are read as f, Z', Z''. All lines from the first numeric row
 * on go to readSpectrumRows, and notes record the dialect and what was skipped.
 */
#include "files/import/delimited_text.h"

#include <array>
#include <span>
#include <string>
#include <vector>

#include "files/import/impedance_table.h"

namespace quorv {
namespace {

struct Dialect {
    FieldDelimiter delimiter;
    // '.' or ','.
    char decimal;
};

// Tried in this order; the one under which most lines are rows of numbers wins,
// the earlier on a tie (so "1 2 3" reads with points, "1,5;2" with commas).
constexpr std::array<Dialect, 7> kDialects = {{
    {FieldDelimiter::Tab, '.'},
    {FieldDelimiter::Tab, ','},
    {FieldDelimiter::Semicolon, '.'},
    {FieldDelimiter::Semicolon, ','},
    {FieldDelimiter::Comma, '.'},
    {FieldDelimiter::Blanks, '.'},
    {FieldDelimiter::Blanks, ','},
}};

// Leading blanks are ignored, so "  # note" counts as a comment.
bool isComment(std::string_view line) { return !line.empty() && trimBlanks(line).substr(0, 1) == "#"; }

bool isNumericLine(std::string_view line, const Dialect& d)
{
    std::vector<std::string_view> fields = splitFields(line, d.delimiter);
    return isNumericRow(fields, d.decimal);
}

Dialect sniffDialect(std::span<const TextLine> content, std::size_t& numericRows)
{
    Dialect best = kDialects[0];
    numericRows = 0;
    for (const Dialect& d : kDialects) {
        std::size_t count = 0;
        for (const TextLine& line : content) count += isNumericLine(line.text, d) ? 1 : 0;
        // The strict comparison keeps the earlier dialect on a tie. When no dialect finds a
        // numeric line, numericRows stays 0 and the first dialect is returned.
        if (count > numericRows) {
            numericRows = count;
            best = d;
        }
    }
    return best;
}

// Blank-separated headers often hold blanks in their names ("Z' (Ohm)"): then two
// blanks or a tab separate the names.
std::vector<std::string_view> splitAtWideGaps(std::string_view header)
{
    std::vector<std::string_view> names;
    std::size_t i = 0;
    while (i < header.size()) {
        while (i < header.size() && (header[i] == ' ' || header[i] == '\t')) ++i;
        std::size_t start = i;
        // A single blank stays inside a name, while a tab or two blanks end it: "Z' (Ohm)  -Z''
        // (Ohm)" gives two names.
        while (i < header.size() && header[i] != '\t' &&
               !(header[i] == ' ' && i + 1 < header.size() && header[i + 1] == ' '))
            ++i;
        if (i > start) names.push_back(trimBlanks(header.substr(start, i - start)));
    }
    return names;
}

std::vector<std::string_view> headerNames(std::string_view header, FieldDelimiter delimiter, std::size_t columnCount)
{
    std::vector<std::string_view> names = splitFields(header, delimiter);
    // Wide gaps are tried only for blank separation when the plain split gives the wrong count.
    // Their result is used only when it fits the row width; otherwise the plain split goes back
    // for the caller to report.
    if (delimiter == FieldDelimiter::Blanks && names.size() != columnCount) {
        std::vector<std::string_view> wide = splitAtWideGaps(header);
        if (wide.size() == columnCount) return wide;
    }
    return names;
}

// A header line that holds numbers is a row with a bad value, not a header.
void rejectBrokenRow(std::span<const std::string_view> names, const Dialect& d, std::size_t line)
{
    bool anyNumber = false;
    // One field that parses as a number marks the line as a broken row. Then the first non-number
    // is reported, counted from 1: "1.0 abc 3" gives value 2.
    for (std::string_view n : names) anyNumber = anyNumber || parseField(n, d.decimal).has_value();
    if (!anyNumber) return;
    for (std::size_t k = 0; k < names.size(); ++k)
        if (!parseField(names[k], d.decimal))
            throw Error(atLine(
                line, "value " + std::to_string(k + 1) + " (\"" + displayText(names[k]) + "\") is not a number"));
}

ColumnChoice columnsOf(const TextLine* header, const TextLine& firstRow, const Dialect& d, std::size_t columnCount,
                       std::vector<std::string>& notes)
{
    if (!header) {
        // Without names the columns cannot be told apart, so any width but three is an error.
        if (columnCount != 3)
            throw Error(atLine(firstRow.number, countOf(columnCount, "value") +
                                                    " per row and no header: only three columns "
                                                    "(f, Z', Z'') are read without names"));
        notes.push_back("no header: the three columns are read as f, Z' and Z''");
        // The sign of the Z'' column is left Unknown, to be decided from the data.
        return columnsAt(3, 0, 1, 2, ColumnSign::Unknown);
    }
    std::vector<std::string_view> names = headerNames(header->text, d.delimiter, columnCount);
    if (names.size() != columnCount) {
        // A header with numbers in it is reported as a bad value before the count mismatch is.
        rejectBrokenRow(names, d, header->number);
        throw Error(atLine(header->number, "the header names " + countOf(names.size(), "column") +
                                               ", the rows below hold " + std::to_string(columnCount)));
    }
    rejectBrokenRow(names, d, header->number);
    return chooseColumns(names, header->number);
}

std::string dialectNote(const Dialect& d)
{
    return std::string("values separated by ") + delimiterName(d.delimiter) + ", decimal " +
           (d.decimal == ',' ? "comma" : "point");
}

}  // namespace

ImportedSpectrum readDelimitedText(const ImportText& t)
{
    std::vector<TextLine> content;
    std::size_t comments = 0;
    for (const TextLine& line : t.lines) {
        if (isBlank(line.text)) continue;
        if (isComment(line.text))
            ++comments;
        else
            content.push_back(line);
    }
    // The error line is the last line of the text, or 1 when the text has no lines.
    if (content.empty()) throw NotATable(atLine(t.lines.empty() ? 1 : t.lines.size(), "the file holds no text"));
    std::size_t numericRows = 0;
    const Dialect d = sniffDialect(content, numericRows);
    if (numericRows == 0)
        throw NotATable(atLine(content[0].number, "\"" + displayText(content[0].text) +
                                                      "\" is neither a column header nor a row of numbers"));

    std::size_t first = 0;
    while (!isNumericLine(content[first].text, d)) ++first;
    // The column count comes from the first numeric row only.
    const std::size_t columnCount = splitFields(content[first].text, d.delimiter).size();
    const TextLine* header = first > 0 ? &content[first - 1] : nullptr;

    ImportedSpectrum result;
    result.format = "delimited text";
    result.notes.push_back(dialectNote(d));
    // Counted among content lines only: first = 3 means one header and 2 earlier lines skipped,
    // comments and blanks not included.
    if (first > 1) result.notes.push_back(countOf(first - 1, "line") + " before the header skipped");
    if (comments > 0) result.notes.push_back(countOf(comments, "comment line") + " (\"#\") skipped");
    ColumnChoice columns = columnsOf(header, content[first], d, columnCount, result.notes);
    // All content lines from the first numeric row on are passed, any later non-numeric ones
    // included.
    readSpectrumRows(std::span(content).subspan(first), d.delimiter, d.decimal, columns, result);
    return result;
}

}  // namespace quorv
