#pragma once

#include <string>
#include <vector>

#include "batch/series_runner.h"

namespace quorv {

// The shortest text that reads back as the same double ("0.1", "1e-05"); "" for a value
// that is not finite, which a results file must not show as a number.
std::string roundTripText(double value);

// The CSV of a series: a header line and one line per file, each ending in "\n". The
// columns are the file's position in the whole list, the file name, the point count,
// each parameter and its "Error %", the five reduced statistics (named as the
// statistics box names them), the iterations, the warning and the failure. A field
// never holds a line break, so each row is one line.
std::string seriesCsvHeader(const std::vector<std::string>& parameterNames);
std::string seriesCsvRow(const SeriesRow& row, std::size_t parameterCount);

// One JSON object per line with the same content.
std::string seriesJsonLine(const SeriesRow& row, const std::vector<std::string>& parameterNames);

// A CSV written by seriesCsvHeader and seriesCsvRow, named for messages.
struct SeriesCsvPart {
    std::string name;
    std::string text;
};

// Joins the CSVs of the shards of one series into the CSV of the whole series: one
// header, the rows ordered by their position. Raises Error when the headers differ,
// a row has no position, or two rows have the same position.
std::string mergeSeriesCsv(const std::vector<SeriesCsvPart>& parts);

}  // namespace quorv
