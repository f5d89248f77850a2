/*
 * Checks the text forms of batch fit results: the CSV header, CSV rows, JSON lines and the merging
 * of CSV parts written separately. fittedRow builds a complete successful row whose file name and
 * last value vary with the index, so rows built from different indices differ. Those rows are
 * turned into text by seriesCsvRow, and the merge tests split and rejoin them. The failure test
 * checks how commas, quotes and line breaks in text fields are escaped in each format.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "batch/series_table.h"
#include "support/error.h"

namespace quorv {
namespace {

// Index 3 gives file "s3.txt" and a third value of 103; errors are kept as text and are written
// exactly as given.
SeriesRow fittedRow(std::size_t index)
{
    SeriesRow row;
    row.index = index;
    row.file = std::string(1, 's');
    row.file += std::to_string(index);
    row.file += ".txt";
    row.points = 41;
    row.fitted = true;
    row.values = {1e-5, 0.1, 100.0 + static_cast<double>(index)};
    row.errors = {"1.2", "0.5", "0.01"};
    row.statistics = {1.5e-3, 1e-3, 5e-4, 2e-5, 1e-5};
    row.iterations = 12;
    return row;
}

TEST(SeriesTable, HeaderNamesEveryColumn)
{
    // Each parameter name gets a value column and an "Error %" column, followed by five r^2
    // columns, iterations, warning and failure.
    EXPECT_EQ(seriesCsvHeader({"C1", "R1"}),
              "index,file,points,C1,C1 Error %,R1,R1 Error %,r^2 (complex),r^2 (Z** values),r^2 (Z* values),"
              "r^2 (parametric),r^2 (amplitude),iterations,warning,failure\n");
}

TEST(SeriesTable, FittedRowKeepsFullPrecision)
{
    SeriesRow row = fittedRow(3);
    // In double arithmetic 0.1 + 0.2 is 0.30000000000000004, so the expected text shows that every
    // digit is kept and the value is not rounded to 0.3.
    row.values[2] = 0.1 + 0.2;
    EXPECT_EQ(seriesCsvRow(row, 3),
              "3,s3.txt,41,1e-05,1.2,0.1,0.5,0.30000000000000004,0.01,0.0015,0.001,5e-04,2e-05,1e-05,12,,\n");
}

TEST(SeriesTable, FailedRowHasTheMessageAndEmptyValues)
{
    SeriesRow row;
    row.index = 2;
    row.file = "odd, \"name\".txt";
    row.failure = "Invalid data file: line 2\r\nnot a number";
    // The name holds a comma and quotes, so it is quoted and its quotes are doubled. The CR LF of
    // the failure becomes two spaces, and every numeric field is left empty.
    EXPECT_EQ(seriesCsvRow(row, 2),
              "2,\"odd, \"\"name\"\".txt\",,,,,,,,,,,,,Invalid data file: line 2  not a number\n");
    EXPECT_EQ(seriesJsonLine(row, {"C1", "R1"}),
              "{\"index\": 2, \"file\": \"odd, \\\"name\\\".txt\", \"points\": 0, \"parameters\": [], "
              "\"statistics\": null, \"iterations\": null, \"warning\": \"\", "
              "\"failure\": \"Invalid data file: line 2\\u000d\\u000anot a number\"}\n");
}

TEST(SeriesTable, ValuesThatAreNotFiniteAreNotWrittenAsNumbers)
{
    SeriesRow row = fittedRow(1);
    row.statistics.complex = std::numeric_limits<double>::quiet_NaN();
    // The NaN leaves an empty CSV field between the last error "0.01" and the next statistic
    // 0.001.
    EXPECT_NE(seriesCsvRow(row, 3).find(",0.01,,0.001,"), std::string::npos);
    EXPECT_NE(seriesJsonLine(row, {"C1", "R1", "R2"}).find("\"complex\": null"), std::string::npos);
}

TEST(SeriesMerge, JoinsShardsInFileOrder)
{
    const std::string header = seriesCsvHeader({"C1", "R1", "R2"});
    std::string whole = header, first = header, second = header;
    for (std::size_t i = 1; i <= 5; ++i) {
        const std::string line = seriesCsvRow(fittedRow(i), 3);
        whole += line;
        (i % 2 ? first : second) += line;
    }
    EXPECT_EQ(mergeSeriesCsv({{"b.csv", second}, {"a.csv", first}}), whole);
}

TEST(SeriesMerge, RefusesPartsThatDoNotBelongTogether)
{
    const std::string header = seriesCsvHeader({"C1", "R1", "R2"});
    const std::string one = header + seriesCsvRow(fittedRow(1), 3);
    // Each case must throw: headers that differ, the same row in two parts, a line of the wrong
    // shape, and a part with no header at all.
    EXPECT_THROW(mergeSeriesCsv({{"a.csv", one}, {"b.csv", seriesCsvHeader({"R1"})}}), Error);
    EXPECT_THROW(mergeSeriesCsv({{"a.csv", one}, {"b.csv", one}}), Error);
    EXPECT_THROW(mergeSeriesCsv({{"a.csv", one + "x,y\n"}}), Error);
    EXPECT_THROW(mergeSeriesCsv({{"a.csv", ""}}), Error);
}

}  // namespace
}  // namespace quorv
