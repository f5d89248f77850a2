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
void storePoint(MeasuredSpectrum& s, std::size_t i, double f, double re, double negIm,
                std::size_t line)
{
    double omega = angularFrequency(f);
    if (!std::isfinite(omega)) fail(line, "the frequency is out of range");
    s.omega[i] = omega;
    s.re[i] = re;
    s.negIm[i] = negIm;
}

// Columns a layout does not use are still read as numbers, so text there is an error.
void skipNumbers(NumberTokenReader& in, int count)
{
    for (int k = 0; k < count; ++k) in.readReal();
}

// The first number token of a line; the rest of the line is ignored.
double readFirstOfLine(NumberTokenReader& in)
{
    double x = in.readReal();
    in.skipLine();
    return x;
}

// Whether a scanned line begins with a number token (a row of a table).
bool startsWithNumber(std::string_view line)
{
    std::size_t end = 0;
    while (end < line.size() && !isSeparator(line[end]) && end < NumberTokenReader::kMaxTokenLength)
        ++end;
    return end > 0 && parseReal(line.substr(0, end)).has_value();
}

// Count line, then Z', -Z'' and f per line; -Z'' is stored as written.
MeasuredSpectrum readSpectrumFile(std::string_view text)
{
    NumberTokenReader in(text);
    std::string first = in.readLine();
    MeasuredSpectrum s;
    s.resize(pointCountFromText(trimTrailingSeparators(first), text.size(), 1));
    for (std::size_t i = 0; i < s.size(); ++i) {
        double re = in.readReal();
        double negIm = in.readReal();
        double f = in.readReal();
        std::size_t line = in.lineNumber();
        in.skipLine();
        storePoint(s, i, f, re, negIm, line);
    }
    return s;
}

MeasuredSpectrum readVersion8(std::string_view text)
{
    NumberTokenReader in(text);
    in.skipLine();
    return readVersion8Body(in, text.size());
}

// Header line, then one line per point: f, Z' and the imaginary part with its
// natural sign, which is negated on storing.
MeasuredSpectrum readHeadedColumns(std::string_view text)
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
    MeasuredSpectrum s;
    s.resize(checkedPointCount(lines, text.size(), 2));
    for (std::size_t i = 0; i < s.size(); ++i) {
        double f = in.readReal();
        double re = in.readReal();
        double im = in.readReal();
        std::size_t line = in.lineNumber();
        in.skipLine();
        storePoint(s, i, f, re, -im, line);
    }
    return s;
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
        if (!haveCount)
            fail(in.lastLineNumber(), "\"End Comments\" comes before any \"Data Points:\" line");
        return count;
    }
    fail(in.lineNumber(), "no \"End Comments\" line");
}

// Rows of nine numbers: f, three unused, Z', Z'', three unused; Z'' is negated.
MeasuredSpectrum readZplot2(std::string_view text)
{
    NumberTokenReader in(text);
    in.skipLine();
    MeasuredSpectrum s;
    s.resize(readZplot2Header(in, text.size()));
    for (std::size_t i = 0; i < s.size(); ++i) {
        double f = in.readReal();
        skipNumbers(in, 3);
        double re = in.readReal();
        double im = in.readReal();
        skipNumbers(in, 3);
        std::size_t line = in.lineNumber();
        in.skipLine();
        storePoint(s, i, f, re, -im, line);
    }
    return s;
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

// Rows of eleven numbers: two unused, f, Z', Z'', six unused; Z'' is negated.
MeasuredSpectrum readExplain(std::string_view text)
{
    NumberTokenReader in(text);
    in.skipLine();
    findZcurveTable(in);
    MeasuredSpectrum s;
    s.resize(zcurveCount(in, text.size()));
    for (std::size_t i = 0; i < s.size(); ++i) {
        skipNumbers(in, 2);
        double f = in.readReal();
        double re = in.readReal();
        double im = in.readReal();
        skipNumbers(in, 6);
        std::size_t line = in.lineNumber();
        in.skipLine();
        storePoint(s, i, f, re, -im, line);
    }
    return s;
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
// lines per point: f, Z', -Z'' (stored as written) and six ignored lines.
MeasuredSpectrum readVersion8Body(NumberTokenReader& in, std::size_t fileSize)
{
    if (in.onlySeparatorsLeft()) fail(in.lineNumber(), "the point count is missing");
    long long count = in.readInteger();
    std::size_t countLine = in.lineNumber();
    in.skipLine();
    in.skipLine();
    MeasuredSpectrum s;
    s.resize(checkedPointCount(count, fileSize, countLine));
    for (std::size_t i = 0; i < s.size(); ++i) {
        double f = readFirstOfLine(in);
        double re = readFirstOfLine(in);
        double negIm = in.readReal();
        std::size_t line = in.lineNumber();
        in.skipLine();
        for (int k = 0; k < 6; ++k) in.skipLine();
        storePoint(s, i, f, re, negIm, line);
    }
    return s;
}

}  // namespace quorv
