/*
 * Reads BioLogic EC-Lab text exports into a spectrum. isEcLabMpt accepts a first line that starts
 * with the ASCII-file marker or names a "freq/Hz" column. readEcLabMpt takes the column names from
 * that first line or, for the marker form, from the line the header count points to. It then hands
 * every later line to the shared table reader, with tab delimiters and a sniffed decimal
 * separator.
 */
#include "files/import/ec_lab_mpt.h"

#include <span>
#include <string>

#include "files/import/impedance_table.h"
#include "support/error.h"
#include "text/number_parse.h"

namespace quorv {
namespace {

constexpr std::string_view kAsciiFileMarker = "EC-Lab ASCII FILE";
constexpr std::string_view kHeaderCountMarker = "Nb header lines";
// The count stands near the top of the header block.
constexpr std::size_t kHeaderCountSearch = 10;

// substr at position 0 never throws, so a string shorter than the prefix simply compares unequal.
bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

bool namesFrequencyAsEcLab(std::string_view line)
{
    for (std::string_view field : splitFields(line, FieldDelimiter::Tab))
        if (field == "freq/Hz") return true;
    return false;
}

// The index of the column-name line: line N of "Nb header lines : N".
std::size_t columnNamesAt(const ImportText& t)
{
    for (std::size_t i = 1; i < t.lines.size() && i < kHeaderCountSearch; ++i) {
        std::string_view line = trimBlanks(t.lines[i].text);
        if (!startsWith(line, kHeaderCountMarker)) continue;
        std::string_view count = line.substr(kHeaderCountMarker.size());
        count = trimBlanks(count);
        if (!count.empty() && count[0] == ':') count = trimBlanks(count.substr(1));
        auto n = parseInteger(count);
        // N must be at least 2 and at most the line count. N equal to the count leaves no rows,
        // which readEcLabMpt reports. Example: "Nb header lines : 61" gives index 60, and 60 lines
        // are noted as skipped.
        if (!n || *n < 2 || static_cast<std::size_t>(*n) > t.lines.size())
            throw Error(
                atLine(t.lines[i].number, "\"" + displayText(count) + "\" is not a header line count of this file"));
        return static_cast<std::size_t>(*n) - 1;
    }
    throw Error(atLine(2, "no \"Nb header lines\" line"));
}

}  // namespace

bool isEcLabMpt(const ImportText& text)
{
    return startsWith(text.firstLine(), kAsciiFileMarker) || namesFrequencyAsEcLab(text.firstLine());
}

ImportedSpectrum readEcLabMpt(const ImportText& t)
{
    ImportedSpectrum result;
    result.format = "EC-Lab .mpt";
    const std::size_t namesAt = startsWith(t.firstLine(), kAsciiFileMarker) ? columnNamesAt(t) : 0;
    if (namesAt > 0) result.notes.push_back(countOf(namesAt, "header line") + " skipped");
    const TextLine& header = t.lines[namesAt];
    std::span<const TextLine> rows = std::span(t.lines).subspan(namesAt + 1);
    if (rows.empty()) throw Error(atLine(header.number + 1, "the table has no rows"));
    std::vector<std::string_view> names = splitFields(header.text, FieldDelimiter::Tab);
    ColumnChoice columns = chooseColumns(names, header.number);
    const char decimal = sniffDecimalSeparator(rows, FieldDelimiter::Tab);
    if (decimal == ',') result.notes.push_back("decimal commas read");
    readSpectrumRows(rows, FieldDelimiter::Tab, decimal, columns, result);
    return result;
}

}  // namespace quorv
