/*
 * Recognises and reads the program's own two data layouts by handing the whole text to the data
 * reader and turning its result into an ImportedSpectrum. The recogniser looks only at the first
 * line and the first non-blank line after it. The reader rejects an empty spectrum and any
 * frequency that is not positive, then sets the format name, notes and a preview of the first
 * rows.
 */
#include "files/import/program_layouts.h"

#include <charconv>
#include <cmath>
#include <string>

#include "files/data_reader.h"
#include "files/import/table_fields.h"
#include "support/constants.h"
#include "support/error.h"
#include "text/number_parse.h"

namespace quorv {
namespace {

constexpr std::string_view kVersion8 = "VERSION8.0";

bool isCountLine(std::string_view line)
{
    // Trimmed and parsed as a whole, so "12" and " 12 " pass, while "-1" and "12 points" fail.
    auto count = parseInteger(trimBlanks(line));
    return count && *count >= 0;
}

// A row of the spectrum file: three values and whatever another writer may have
// added after them. Whether they are numbers is for the reader to say, naming the
// line.
bool isPointLine(std::string_view line) { return splitFields(line, FieldDelimiter::Blanks).size() >= 3; }

std::string shortNumber(double x)
{
    char buffer[32];
    // Seven significant digits in general form: 1234567.8 becomes "1234568" and 0.000012345678
    // becomes "1.234568e-05".
    auto end = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, 7).ptr;
    return std::string(buffer, end);
}

void fillPreview(ImportedSpectrum& result)
{
    result.columnNames = {"f", "Z'", "-Z''"};
    result.columnRoles = {"f", "Z'", "-Z''"};
    const MeasuredSpectrum& s = result.spectrum;
    // At most kPreviewRows rows, with omega turned back into hertz so that the preview shows f as
    // the file wrote it.
    for (std::size_t i = 0; i < s.size() && i < ImportedSpectrum::kPreviewRows; ++i)
        result.firstRows.push_back(
            {shortNumber(hertzFrequency(s.omega[i])), shortNumber(s.re[i]), shortNumber(s.negIm[i])});
}

}  // namespace

bool isProgramLayout(const ImportText& t)
{
    if (t.lines.empty()) return false;
    // Compared untrimmed, so a first line with blanks around "VERSION8.0" does not decide here.
    if (t.firstLine() == kVersion8) return true;
    if (!isCountLine(t.firstLine())) return false;
    // Only the first non-blank line after the count decides. A count with nothing but blanks after
    // it, a file of zero points, is still taken, and the reader then reports it as empty.
    for (std::size_t i = 1; i < t.lines.size(); ++i)
        if (!isBlank(t.lines[i].text)) return isPointLine(t.lines[i].text);
    return true;
}

ImportedSpectrum readProgramLayout(const ImportText& t)
{
    DataReadResult read = readDataText(t.text);
    if (!read.ok) throw Error(read.failure);
    ImportedSpectrum result;
    result.spectrum = std::move(read.spectrum);
    const MeasuredSpectrum& s = result.spectrum;
    if (s.empty()) throw Error(atLine(1, "the file holds no points"));
    // The data reader takes any frequency; an imported spectrum holds positive ones
    // only, as the tables do.
    for (std::size_t i = 0; i < s.size(); ++i)
        if (!(s.omega[i] > 0))
            throw Error("point " + std::to_string(i + 1) + " of " + std::to_string(s.size()) +
                        ": the frequency is not a positive number of hertz");
    // The layout the data reader found chooses the format name and the note that explains it.
    if (read.layout == DataLayout::Version8) {
        result.format = "Autolab .dfr (VERSION8.0)";
        result.notes.push_back("nine lines per point: f, Z', -Z'' and six lines left aside");
    } else {
        result.format = "spectrum file";
        result.notes.push_back("count line, then Z', -Z'' and f per line, as the program writes them");
    }
    // The data reader's own note, when there is one, follows the layout note.
    if (!read.note.empty()) result.notes.push_back(read.note);
    fillPreview(result);
    return result;
}

}  // namespace quorv
