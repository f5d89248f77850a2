/*
 * Reads ZPlot ASCII exports. The comment block is scanned for its end marker, an optional "Data
 * Points:" count and the last non-blank line before the marker, which may name the columns. Rows
 * after the marker are split at tabs when the first row holds one, else at blanks. Columns come
 * from the names when they fit, otherwise from ZPlot's fixed places. Reading the rows is left to
 * readSpectrumRows, and a count that differs from the rows found only adds a note.
 */
#include "files/import/zplot.h"

#include <optional>
#include <span>
#include <string>

#include "files/import/impedance_table.h"
#include "support/error.h"
#include "text/number_parse.h"

namespace quorv {
namespace {

constexpr std::string_view kCountMarker = "Data Points:";
constexpr std::string_view kEndMarker = "End Comments";
// ZPlot's own column places: f, Ampl, Bias, Time, Z', Z'', ...
constexpr std::size_t kFrequencyColumn = 0, kRealColumn = 4, kImaginaryColumn = 5;

struct CommentBlock {
    std::size_t endAt = 0;    // index of "End Comments"
    std::size_t namesAt = 0;  // index of the last line before it, 0 when none
    // Taken from any line of the block that holds the marker, the last one that parses wins.
    std::optional<long long> announcedRows;
};

CommentBlock commentBlockOf(const ImportText& t)
{
    CommentBlock block;
    for (std::size_t i = 1; i < t.lines.size(); ++i) {
        std::string_view line = trimBlanks(t.lines[i].text);
        // A prefix match on the trimmed line, so a line that only starts with "End Comments" also
        // ends the block.
        if (line.substr(0, kEndMarker.size()) == kEndMarker) {
            block.endAt = i;
            return block;
        }
        // Blank lines are skipped, so namesAt is the last non-blank line before the marker, even
        // with blank lines in between.
        if (line.empty()) continue;
        block.namesAt = i;
        std::size_t at = line.find(kCountMarker);
        if (at != std::string_view::npos)
            if (auto n = parseInteger(trimBlanks(line.substr(at + kCountMarker.size())))) block.announcedRows = *n;
    }
    throw Error(atLine(t.lines.size(), "no \"End Comments\" line: the rows cannot be found"));
}

std::optional<ColumnChoice> namedColumns(const ImportText& t, const CommentBlock& block, std::size_t columnCount)
{
    if (block.namesAt == 0) return std::nullopt;
    // Names are always split at tabs, even when the rows use blanks.
    std::vector<std::string_view> names = splitFields(t.lines[block.namesAt].text, FieldDelimiter::Tab);
    // A name line whose field count differs from the first row's falls back to the fixed places.
    if (names.size() != columnCount) return std::nullopt;
    try {
        // Names that chooseColumns rejects fall back to the fixed places; they do not fail the
        // import.
        return chooseColumns(names, t.lines[block.namesAt].number);
    } catch (const Error&) {
        return std::nullopt;
    }
}

const TextLine* firstRow(std::span<const TextLine> rows)
{
    for (const TextLine& row : rows)
        if (!isBlank(row.text)) return &row;
    return nullptr;
}

}  // namespace

bool isZplot(const ImportText& text) { return trimBlanks(text.firstLine()) == "ZPLOT2 ASCII"; }

ImportedSpectrum readZplot(const ImportText& t)
{
    const CommentBlock block = commentBlockOf(t);
    // endAt is below the line count, so the subspan is valid; a marker on the last line leaves it
    // empty.
    std::span<const TextLine> rows = std::span(t.lines).subspan(block.endAt + 1);
    const TextLine* first = firstRow(rows);
    // The error names the line just after the marker, where the rows should start.
    if (!first) throw Error(atLine(t.lines[block.endAt].number + 1, "no rows after \"End Comments\""));
    const FieldDelimiter delimiter =
        first->text.find('\t') != std::string_view::npos ? FieldDelimiter::Tab : FieldDelimiter::Blanks;
    const std::size_t columnCount = splitFields(first->text, delimiter).size();

    ImportedSpectrum result;
    result.format = "ZPlot .z";
    std::optional<ColumnChoice> columns = namedColumns(t, block, columnCount);
    if (!columns) {
        // Z'' sits at index 5, so a row needs at least 6 values; a 5-value row fails here.
        if (columnCount <= kImaginaryColumn)
            throw Error(atLine(first->number, countOf(columnCount, "value") +
                                                  " in a row without column names: ZPlot rows hold at least 6"));
        columns = columnsAt(columnCount, kFrequencyColumn, kRealColumn, kImaginaryColumn, ColumnSign::Natural);
        result.notes.push_back("no column names: f, Z' and Z'' read from columns 1, 5 and 6, as ZPlot writes them");
    }
    // Sniffed over all rows after the marker, so one value with a point anywhere keeps ".".
    const char decimal = sniffDecimalSeparator(rows, delimiter);
    if (decimal == ',') result.notes.push_back("decimal commas read");
    readSpectrumRows(rows, delimiter, decimal, *columns, result);
    // A file cut short still reads: "Data Points: 100" with 98 rows gives the 98 points and a
    // note.
    if (block.announcedRows && *block.announcedRows != static_cast<long long>(result.spectrum.size()))
        result.notes.push_back("\"Data Points:\" announces " + std::to_string(*block.announcedRows) + " points, " +
                               std::to_string(result.spectrum.size()) + " rows are present and read");
    return result;
}

}  // namespace quorv
