/*
 * Splits table rows into fields and judges their values for the importers. A row is split either
 * at one delimiter character or at runs of blanks, and each field is trimmed and unquoted. Values
 * are parsed with a given decimal separator, and that separator is guessed from the rows. Fields
 * are views into the row's text, so they stay valid only while that text does.
 */
#include "files/import/table_fields.h"

#include "text/number_parse.h"

namespace quorv {
namespace {

std::string_view unquoted(std::string_view field)
{
    field = trimBlanks(field);
    // Only a field that both opens and closes with a double quote is unquoted, and its inside is
    // trimmed again. A single '"' stays as it is.
    if (field.size() >= 2 && field.front() == '"' && field.back() == '"')
        field = trimBlanks(field.substr(1, field.size() - 2));
    return field;
}

char delimiterChar(FieldDelimiter delimiter)
{
    switch (delimiter) {
    case FieldDelimiter::Tab:
        return '\t';
    case FieldDelimiter::Semicolon:
        return ';';
    case FieldDelimiter::Comma:
        return ',';
    case FieldDelimiter::Blanks:
        break;
    }
    // Blanks has no single character. splitFields sends it to splitAtBlanks before this function
    // is used.
    return ' ';
}

std::vector<std::string_view> splitAtBlanks(std::string_view row)
{
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (true) {
        while (i < row.size() && (row[i] == ' ' || row[i] == '\t')) ++i;
        // Reached when only blanks remain, so trailing blanks add no empty field.
        if (i == row.size()) return fields;
        std::size_t start = i;
        while (i < row.size() && row[i] != ' ' && row[i] != '\t') ++i;
        // A quoted field that holds a blank is cut at that blank, because quotes are removed only
        // after splitting.
        fields.push_back(unquoted(row.substr(start, i - start)));
    }
}

}  // namespace

std::vector<std::string_view> splitFields(std::string_view row, FieldDelimiter delimiter)
{
    if (delimiter == FieldDelimiter::Blanks) return splitAtBlanks(row);
    std::vector<std::string_view> fields;
    const char separator = delimiterChar(delimiter);
    std::size_t start = 0;
    while (true) {
        // Every separator ends a field, so "a,,b" gives three fields with an empty one in the
        // middle.
        std::size_t at = row.find(separator, start);
        fields.push_back(
            unquoted(row.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start)));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    while (!fields.empty() && fields.back().empty()) fields.pop_back();
    return fields;
}

std::optional<double> parseField(std::string_view field, char decimalSeparator)
{
    // parseReal would accept leading blanks; fields come trimmed, so a blank left
    // here belongs to the value.
    if (field.empty() || field.front() == ' ') return std::nullopt;
    return parseReal(field, decimalSeparator);
}

bool isNumericRow(std::span<const std::string_view> fields, char decimalSeparator)
{
    // A row with a single value is never numeric, however it parses.
    if (fields.size() < 2) return false;
    for (std::string_view field : fields)
        if (!parseField(field, decimalSeparator)) return false;
    return true;
}

char sniffDecimalSeparator(std::span<const TextLine> rows, FieldDelimiter delimiter)
{
    // With a comma delimiter a comma cannot also be the decimal mark, so it is a point.
    if (delimiter == FieldDelimiter::Comma) return '.';
    bool comma = false;
    for (const TextLine& row : rows) {
        for (std::string_view field : splitFields(row.text, delimiter)) {
            // The first field holding a point decides at once, even after commas were seen:
            // "1,5\t2.0" gives ".".
            if (field.find('.') != std::string_view::npos) return '.';
            if (field.find(',') != std::string_view::npos) comma = true;
        }
    }
    // Commas with no point anywhere give ","; rows with neither give ".".
    return comma ? ',' : '.';
}

const char* delimiterName(FieldDelimiter delimiter)
{
    switch (delimiter) {
    case FieldDelimiter::Tab:
        return "tab";
    case FieldDelimiter::Semicolon:
        return "semicolon";
    case FieldDelimiter::Comma:
        return "comma";
    case FieldDelimiter::Blanks:
        return "blanks";
    }
    // Returned only for a value outside the four named delimiters.
    return "";
}

}  // namespace quorv
