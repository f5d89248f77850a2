/*
 * Formats series rows as CSV lines and JSON lines, and merges CSV shards back into one table.
 * Numbers go through roundTripText, so a value written out reads back as the same double. Rows
 * that were not fitted keep every column, empty in CSV and null in JSON, so each line matches the
 * header. mergeSeriesCsv checks that all shard headers are the same and orders the rows by the
 * position in their first field.
 */
#include "batch/series_table.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

#include "support/error.h"
#include "text/json_text.h"
#include "text/number_parse.h"

namespace quorv {
namespace {

// A field quoted when it holds a comma or a quote; line breaks become blanks.
std::string csvField(const std::string& text)
{
    std::string field;
    bool quote = false;
    for (char c : text) {
        // Line breaks are replaced before the quote test, so a field never spans lines.
        if (c == '\r' || c == '\n') c = ' ';
        if (c == ',' || c == '"') quote = true;
        // An embedded quote is doubled and forces quoting, so a"b becomes "a""b".
        if (c == '"') field += '"';
        field += c;
    }
    return quote ? "\"" + field + "\"" : field;
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // A trailing CR is dropped so that CRLF text compares equal to LF text. Blank lines are
        // skipped.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) out.push_back(line);
    }
    return out;
}

}  // namespace

std::string roundTripText(double value)
{
    // Without a format, to_chars writes the shortest text that round-trips.
    if (!std::isfinite(value)) return "";
    char buf[32];
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}

std::string seriesCsvHeader(const std::vector<std::string>& parameterNames)
{
    std::string line = "index,file,points";
    // Each parameter gives two columns: its value and its "Error %".
    for (const std::string& name : parameterNames) line += "," + csvField(name) + "," + csvField(name + " Error %");
    for (const StatisticEntry& e : kStatisticTable) line += "," + csvField(e.name);
    return line + ",iterations,warning,failure\n";
}

std::string seriesCsvRow(const SeriesRow& row, std::size_t parameterCount)
{
    std::string line =
        std::to_string(row.index) + "," + csvField(row.file) + "," + (row.points ? std::to_string(row.points) : "");
    for (std::size_t i = 0; i < parameterCount; ++i) {
        line += "," + (row.fitted && i < row.values.size() ? roundTripText(row.values[i]) : "");
        line += "," + (row.fitted && i < row.errors.size() ? csvField(row.errors[i]) : "");
    }
    for (const StatisticEntry& e : kStatisticTable)
        line += "," + (row.fitted ? roundTripText(row.statistics.*e.value) : "");
    line += "," + (row.fitted ? std::to_string(row.iterations) : "");
    return line + "," + csvField(row.warning) + "," + csvField(row.failure) + "\n";
}

std::string seriesJsonLine(const SeriesRow& row, const std::vector<std::string>& parameterNames)
{
    std::string line = "{\"index\": " + std::to_string(row.index) + ", \"file\": " + jsonString(row.file) +
                       ", \"points\": " + std::to_string(row.points) + ", \"parameters\": [";
    if (row.fitted) {
        for (std::size_t i = 0; i < parameterNames.size() && i < row.values.size(); ++i) {
            line += (i ? ", " : "") + std::string("{\"name\": ") + jsonString(parameterNames[i]) +
                    ", \"value\": " + jsonNumber(row.values[i]) +
                    ", \"error\": " + jsonString(i < row.errors.size() ? row.errors[i] : "") + "}";
        }
    }
    line += "], \"statistics\": ";
    if (row.fitted) {
        line += statisticsJsonObject(row.statistics) + ", \"iterations\": " + std::to_string(row.iterations);
    } else {
        line += "null, \"iterations\": null";
    }
    line += ", \"warning\": " + jsonString(row.warning);
    // Failure becomes null when empty, while warning is always a string.
    line += ", \"failure\": " + (row.failure.empty() ? std::string("null") : jsonString(row.failure));
    return line + "}\n";
}

std::string mergeSeriesCsv(const std::vector<SeriesCsvPart>& parts)
{
    std::string header;
    // std::map keys on position, so the output is sorted whatever the order of the parts. The
    // stored pointer refers to a name inside parts, which outlives the map.
    std::map<long long, std::pair<std::string, const std::string*>> rows;  // position: line, part name
    for (const SeriesCsvPart& part : parts) {
        const std::vector<std::string> l = lines(part.text);
        if (l.empty()) throw Error(part.name + ": no header line");
        if (header.empty())
            header = l.front();
        else if (l.front() != header)
            throw Error(part.name + ": the columns differ from those of " + parts.front().name);
        for (std::size_t i = 1; i < l.size(); ++i) {
            // The position is the text before the first comma, or the whole line when there is no
            // comma.
            const std::optional<int> position = parseInteger(l[i].substr(0, l[i].find(',')));
            if (!position || *position < 1)
                throw Error(part.name + ": line " + std::to_string(i + 1) + " does not start with a file position");
            // emplace does not replace an existing key, so a second row at the same position is
            // reported with the part that had it first.
            const auto [at, added] = rows.emplace(*position, std::make_pair(l[i], &part.name));
            if (!added)
                throw Error(part.name + ": file position " + std::to_string(*position) + " is also in " +
                            *at->second.second);
        }
    }
    // Every output line ends in "\n", even when the input used CRLF.
    std::string merged = header + "\n";
    for (const auto& [position, row] : rows) merged += row.first + "\n";
    return merged;
}

}  // namespace quorv
