/*
 * Reads Gamry .DTA files, whose first line is "EXPLAIN". outlineOf first scans the heading lines
 * to find the first "ZCURVE" table, the other tables, an abort marker and the row count the table
 * announces. readGamryDta takes the two lines after that heading as names and units and the run of
 * indented lines after them as rows, then passes them to the shared table reader. noteOutline
 * turns the outline into notes.
 */
#include "files/import/gamry_dta.h"

#include <string>
#include <vector>

#include "files/import/impedance_table.h"
#include "support/error.h"
#include "text/number_parse.h"

namespace quorv {
namespace {

constexpr std::string_view kSpectrumTable = "ZCURVE";

bool beginsBlank(std::string_view line) { return !line.empty() && (line[0] == '\t' || line[0] == ' '); }

// Table lines begin with one tab, which opens no column.
std::string_view withoutLeadingTab(std::string_view line)
{
    return !line.empty() && line[0] == '\t' ? line.substr(1) : line;
}

// What the entries outside the spectrum table say.
struct Outline {
    std::size_t spectrumAt = 0;  // index of the "ZCURVE" line, 0 when there is none
    std::string_view announcedRows;
    std::vector<std::string> otherTables;
    bool aborted = false;
};

Outline outlineOf(const ImportText& t)
{
    Outline o;
    // Starts at index 1 because index 0 is the "EXPLAIN" line, which is also why 0 can mean no
    // table. Indented lines are table rows and are passed over here.
    for (std::size_t i = 1; i < t.lines.size(); ++i) {
        std::string_view line = t.lines[i].text;
        if (line.empty() || beginsBlank(line)) continue;
        std::vector<std::string_view> fields = splitFields(line, FieldDelimiter::Tab);
        if (fields[0] == "EXPERIMENTABORTED") o.aborted = true;
        if (fields.size() < 2 || fields[1] != "TABLE") continue;
        // Only the first ZCURVE is the spectrum; a later one is listed among the other tables.
        if (fields[0] == kSpectrumTable && o.spectrumAt == 0) {
            o.spectrumAt = i;
            if (fields.size() > 2) o.announcedRows = fields[2];
        } else {
            o.otherTables.push_back(displayText(fields[0]));
        }
    }
    return o;
}

void noteOutline(const Outline& o, std::size_t rows, ImportedSpectrum& result)
{
    if (!o.otherTables.empty()) {
        std::string names;
        for (const std::string& n : o.otherTables) names += (names.empty() ? "" : ", ") + n;
        result.notes.push_back("other tables left aside: " + names);
    }
    if (o.aborted)
        result.notes.push_back("the experiment was aborted (EXPERIMENTABORTED): the " + std::to_string(rows) +
                               " points measured before are read");
    if (o.announcedRows.empty()) return;
    auto announced = parseInteger(o.announcedRows);
    // A count that does not parse is reported as a mismatch too. Example:
    // "ZCURVE<tab>TABLE<tab>42" with 40 rows read gives "announces 42 rows, 40 are present".
    if (!announced || *announced != static_cast<long long>(rows))
        result.notes.push_back("the table announces " + displayText(o.announcedRows) + " rows, " +
                               std::to_string(rows) + " are present");
}

}  // namespace

bool isGamryDta(const ImportText& text) { return trimBlanks(text.firstLine()) == "EXPLAIN"; }

ImportedSpectrum readGamryDta(const ImportText& t)
{
    const Outline o = outlineOf(t);
    if (o.spectrumAt == 0)
        throw Error(atLine(t.lines.size(), "the file ends without a \"ZCURVE\" table: it holds no impedance spectrum"));
    const std::size_t headerAt = o.spectrumAt + 1, unitsAt = o.spectrumAt + 2;
    if (unitsAt >= t.lines.size())
        throw Error(atLine(t.lines[o.spectrumAt].number, "the \"ZCURVE\" table has no column names and units"));
    // Rows run while a line starts with a tab or blank and holds something more. The first blank
    // or unindented line, such as the next heading, ends the table.
    std::size_t end = unitsAt + 1;
    while (end < t.lines.size() && beginsBlank(t.lines[end].text) && !isBlank(t.lines[end].text)) ++end;
    if (end == unitsAt + 1) throw Error(atLine(t.lines[unitsAt].number + 1, "the \"ZCURVE\" table has no rows"));

    std::vector<TextLine> rows;
    for (std::size_t i = unitsAt + 1; i < end; ++i)
        rows.push_back({withoutLeadingTab(t.lines[i].text), t.lines[i].number});
    std::vector<std::string_view> names = splitFields(withoutLeadingTab(t.lines[headerAt].text), FieldDelimiter::Tab);
    std::vector<std::string_view> units = splitFields(withoutLeadingTab(t.lines[unitsAt].text), FieldDelimiter::Tab);
    ColumnChoice columns = chooseColumns(names, t.lines[headerAt].number, units);
    const char decimal = sniffDecimalSeparator(rows, FieldDelimiter::Tab);

    ImportedSpectrum result;
    result.format = "Gamry .DTA";
    // These notes come before the column and row notes, which readSpectrumRows appends after them.
    result.notes.push_back("table \"ZCURVE\" read (line " + std::to_string(t.lines[o.spectrumAt].number) + ")");
    if (decimal == ',') result.notes.push_back("decimal commas read");
    noteOutline(o, rows.size(), result);
    readSpectrumRows(rows, FieldDelimiter::Tab, decimal, columns, result);
    return result;
}

}  // namespace quorv
