#include "files/data_layouts.h"

#include <array>
#include <cmath>
#include <string>

#include "files/point_count.h"
#include "support/constants.h"
#include "support/error.h"
#include "text/number_parse.h"

namespace quorv {
namespace {

[[noreturn]] void fail(std::size_t line, const std::string& why)
{
    throw Error("line " + std::to_string(line) + ": " + why);
}

bool isSeparator(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string_view trimTrailingSeparators(std::string_view s)
{
    while (!s.empty() && isSeparator(s.back())) s.remove_suffix(1);
    return s;
}

// Stores point i; the frequency in Hz becomes omega = 2 pi f (extended precision).
void storePoint(MeasuredSpectrum& s, std::size_t i, double f, double re, double negIm, std::size_t line)
{
    double omega = angularFrequency(f);
    if (!std::isfinite(omega)) fail(line, "the frequency is out of range");
    s.omega[i] = omega;
    s.re[i] = re;
    s.negIm[i] = negIm;
}

// One row of a table: `count` number tokens that all stand on the row's own line
// (blank lines before it are skipped); a row that ends early is invalid rather
// than taking its missing values from the next line. Columns a layout does not
// use are still read as numbers, so text there is an error. Returns the row's
// line; the rest of the line is ignored.
template <std::size_t count>
std::size_t readRow(NumberTokenReader& in, std::array<double, count>& values)
{
    for (std::size_t k = 0; k < count; ++k) {
        if (k > 0 && in.atLineEnd())
            fail(in.lineNumber(),
                 "the row holds " + std::to_string(k) + " of its " + std::to_string(count) + " values");
        values[k] = in.readReal();
    }
    const std::size_t line = in.lineNumber();
    in.skipLine();
    return line;
}

// A line that holds one value first; the rest of the line is ignored.
double readValueLine(NumberTokenReader& in)
{
    if (in.atLineEnd()) fail(in.lineNumber(), "the line holds no value");
    double x = in.readReal();
    in.skipLine();
    return x;
}

bool anotherRowFollows(const NumberTokenReader& in) { return !in.onlySeparatorsLeft(); }

// Reads the points a file announces, one readPoint(spectrum, i) each. A file that
// ends before all of them keeps the points it holds: its reading says how many
// were announced, and nothing is made up for the others.
template <typename ReadPoint>
LayoutRead readPoints(NumberTokenReader& in, std::size_t announced, ReadPoint readPoint,
                      bool (*hasAnotherRow)(const NumberTokenReader&) = anotherRowFollows)
{
    LayoutRead r;
    r.announcedPoints = announced;
    r.spectrum.resize(announced);
    std::size_t i = 0;
    for (; i < announced && hasAnotherRow(in); ++i) readPoint(r.spectrum, i);
    r.spectrum.resize(i);
    return r;
}

// Whether a scanned line begins with a number token (a row of a table).
bool startsWithNumber(std::string_view line)
{
    std::size_t end = 0;
    while (end < line.size() && !isSeparator(line[end]) && end < NumberTokenReader::kMaxTokenLength) ++end;
    return end > 0 && parseReal(line.substr(0, end)).has_value();
}

// Count line, then Z', -Z'' and f per line; -Z'' is stored as written.
LayoutRead readSpectrumFile(std::string_view text)
{
    NumberTokenReader in(text);
    std::string first = in.readLine();
    const std::size_t count = pointCountFromText(trimTrailingSeparators(first), text.size(), 1);
    return readPoints(in, count, [&](MeasuredSpectrum& s, std::size_t i) {
        std::array<double, 3> v;  // Z', -Z'', f
        const std::size_t line = readRow(in, v);
        storePoint(s, i, v[2], v[0], v[1], line);
    });
}

LayoutRead readVersion8(std::string_view text)
{
    NumberTokenReader in(text);
    in.skipLine();
    return readVersion8Body(in, text.size());
}

// Header line, then one line per point: f, Z' and the imaginary part with its
// natural sign, which is negated on storing.
LayoutRead readHeadedColumns(std::string_view text)
{
    NumberTokenReader scan(text);
    scan.skipLine();
    long long lines = 0;
    while (!scan.onlySeparatorsLeft()) {
        scan.readScannedLine();
        ++lines;
    }
    NumberTokenReader in(text);
    in.skipLine();
    return readPoints(in, checkedPointCount(lines, text.size(), 2), [&](MeasuredSpectrum& s, std::size_t i) {
        std::array<double, 3> v;  // f, Z', Z''
        const std::size_t line = readRow(in, v);
        storePoint(s, i, v[0], v[1], -v[2], line);
    });
}

// Scans the comment block for the count ("Data Points:") and for the line
// "End Comments", after which the rows follow. A file that lacks either, or
// names no count before the data, is invalid: it would otherwise load no
// points or a count unrelated to its rows.
std::size_t readZplot2Header(NumberTokenReader& in, std::size_t fileSize)
{
    static constexpr std::string_view kCountMarker = "Data Points:";
    bool haveCount = false;
    std::size_t count = 0;
    while (!in.onlySeparatorsLeft()) {
        std::string line = in.readScannedLine();
        std::size_t at = line.find(kCountMarker);
        if (at != std::string::npos) {
            std::string rest = line;
            rest.erase(at, kCountMarker.size());
            count = pointCountFromText(rest, fileSize, in.lastLineNumber());
            haveCount = true;
        }
        if (line.find("End Comments") == std::string::npos) continue;
        if (!haveCount) fail(in.lastLineNumber(), "\"End Comments\" comes before any \"Data Points:\" line");
        return count;
    }
    fail(in.lineNumber(), "no \"End Comments\" line");
}

// Rows of nine numbers: f, three unused, Z', Z'', three unused; Z'' is negated.
LayoutRead readZplot2(std::string_view text)
{
    NumberTokenReader in(text);
    in.skipLine();
    const std::size_t count = readZplot2Header(in, text.size());
    return readPoints(in, count, [&](MeasuredSpectrum& s, std::size_t i) {
        std::array<double, 9> v;
        const std::size_t line = readRow(in, v);
        storePoint(s, i, v[0], v[4], -v[5], line);
    });
}

// Moves past the line holding "ZCURVE" and the two heading lines after it.
void findZcurveTable(NumberTokenReader& in)
{
    while (!in.onlySeparatorsLeft()) {
        if (in.readScannedLine().find("ZCURVE") == std::string::npos) continue;
        in.skipLine();
        in.skipLine();
        return;
    }
    fail(in.lineNumber(), "no \"ZCURVE\" line");
}

// The point count of the ZCURVE table: the first field of its last row (its
// point index, up to the first tab) plus 1. The table ends at the first line
// that does not start with a number, so a table that the instrument wrote
// after it (an aborted run appends one) does not decide the count.
std::size_t zcurveCount(NumberTokenReader scan, std::size_t fileSize)
{
    std::string last;
    std::size_t lastLine = 0;
    while (!scan.onlySeparatorsLeft()) {
        std::string line = scan.readScannedLine();
        if (!startsWithNumber(line)) break;
        last = std::move(line);
        lastLine = scan.lastLineNumber();
    }
    if (lastLine == 0) fail(scan.lineNumber(), "the ZCURVE table has no rows");
    std::string index = last.substr(0, last.find('\t'));
    std::size_t count = pointCountFromText(index, fileSize, lastLine);
    return checkedPointCount(static_cast<long long>(count) + 1, fileSize, lastLine);
}

// The ZCURVE table goes on while its lines start with a number.
bool zcurveRowFollows(const NumberTokenReader& in)
{
    NumberTokenReader peek = in;
    return !peek.onlySeparatorsLeft() && startsWithNumber(peek.readScannedLine());
}

// Rows of eleven numbers: two unused, f, Z', Z'', six unused; Z'' is negated. A
// table that ends before the count its last index gives holds fewer points.
LayoutRead readExplain(std::string_view text)
{
    NumberTokenReader in(text);
    in.skipLine();
    findZcurveTable(in);
    const std::size_t count = zcurveCount(in, text.size());
    return readPoints(
        in, count,
        [&](MeasuredSpectrum& s, std::size_t i) {
            std::array<double, 11> v;
            const std::size_t line = readRow(in, v);
            storePoint(s, i, v[2], v[3], -v[4], line);
        },
        zcurveRowFollows);
}

bool isVersion8(std::string_view line) { return line == "VERSION8.0"; }
bool isExplain(std::string_view line) { return line == "EXPLAIN"; }
bool startsWithF(std::string_view line) { return !line.empty() && line[0] == 'f'; }
bool isZplot2(std::string_view line) { return line == "ZPLOT2 ASCII"; }
bool anyLine(std::string_view) { return true; }

constexpr std::array<DataLayoutEntry, 5> kLayouts = {{
    {DataLayout::Version8, "VERSION8.0", isVersion8, readVersion8},
    {DataLayout::Explain, "EXPLAIN", isExplain, readExplain},
    {DataLayout::HeadedColumns, "headed columns", startsWithF, readHeadedColumns},
    {DataLayout::Zplot2Ascii, "ZPLOT2 ASCII", isZplot2, readZplot2},
    {DataLayout::SpectrumFile, "spectrum file", anyLine, readSpectrumFile},
}};

}  // namespace

std::span<const DataLayoutEntry> dataLayouts() { return kLayouts; }

const DataLayoutEntry& layoutForFirstLine(std::string_view firstLine)
{
    for (const DataLayoutEntry& entry : kLayouts)
        if (entry.selects(firstLine)) return entry;
    return kLayouts.back();
}

const DataLayoutEntry& layoutEntry(DataLayout layout)
{
    for (const DataLayoutEntry& entry : kLayouts)
        if (entry.layout == layout) return entry;
    return kLayouts.back();
}

// Count as a number token (rest of line 2 ignored), line 3 ignored, then nine
// lines per point: f, Z', -Z'' (stored as written), each first on its own line,
// and six ignored lines.
LayoutRead readVersion8Body(NumberTokenReader& in, std::size_t fileSize)
{
    if (in.onlySeparatorsLeft()) fail(in.lineNumber(), "the point count is missing");
    long long count = in.readInteger();
    std::size_t countLine = in.lineNumber();
    in.skipLine();
    in.skipLine();
    return readPoints(in, checkedPointCount(count, fileSize, countLine), [&](MeasuredSpectrum& s, std::size_t i) {
        const std::size_t frequencyLine = in.lineNumber();
        const double f = readValueLine(in);
        const double re = readValueLine(in);
        const double negIm = readValueLine(in);
        for (int k = 0; k < 6; ++k) in.skipLine();
        storePoint(s, i, f, re, negIm, frequencyLine);
    });
}

}  // namespace quorv
