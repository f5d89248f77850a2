/*
 * Formats fit results as text: a results line of result and error texts with an optional
 * statistic, and a table export in the 6-column fitting layout or the 2-column simulation layout.
 * The ParameterTable overloads read rows 1 onward into plain string vectors and pass them to the
 * vector-based overloads, which do all the formatting.
 */
#include "files/result_writers.h"

#include <optional>

#include "files/data_writer.h"
#include "text/number_format.h"

namespace quorv {
namespace {

const std::string& cell(const std::vector<std::string>& row, std::size_t column)
{
    // The reference stays valid after return because the empty string is static, so short rows
    // print empty cells instead of indexing out of range.
    static const std::string empty;
    return column < row.size() ? row[column] : empty;
}

void appendFittingRow(std::string& out, const std::vector<std::string>& row)
{
    // Only columns 0 to 4 are written: one blank after the parameter, then two blanks before each
    // further cell.
    out +=
        cell(row, 0) + " " + cell(row, 1) + "  " + cell(row, 2) + "  " + cell(row, 3) + "  " + cell(row, 4) + kLineEnd;
}

}  // namespace

std::string resultsLine(const std::vector<ResultCells>& rows, std::optional<double> statistic, char decimalSeparator)
{
    std::string line;
    // With no rows and no statistic, the line is just the line end.
    for (const ResultCells& row : rows) line += " " + row.result + " " + row.error;
    if (statistic) {
        line += ' ';
        line += formatShort(*statistic, decimalSeparator);
    }
    return line + kLineEnd;
}

std::string parameterTableExport(const std::vector<std::vector<std::string>>& rows, int columnCount)
{
    std::string out;
    bool fittingLayout = columnCount == 6;
    // Any column count other than 6 falls back to the two-cell form without a header.
    if (fittingLayout) out += std::string("   Param. Up. Low.  Res.  Err.") + kLineEnd;
    for (const auto& row : rows) {
        if (fittingLayout)
            appendFittingRow(out, row);
        else
            out += cell(row, 0) + " " + cell(row, 1) + kLineEnd;
    }
    return out;
}

std::vector<ResultCells> resultCellsOf(const ParameterTable& table)
{
    std::vector<ResultCells> rows;
    // Row 0 is skipped; parameter rows start at 1.
    for (int r = 1; r < table.rowCount(); ++r)
        rows.push_back({table.cell(r, ParameterTable::kResultColumn), table.cell(r, ParameterTable::kErrorColumn)});
    return rows;
}

std::string resultsLine(const ParameterTable& table, const FitRecord& lastFit, char decimalSeparator)
{
    std::optional<double> statistic;
    // When no fit has been made the statistic stays empty and the line ends after the last error
    // text.
    if (lastFit.made) statistic = referenceStatistic(lastFit.statistics, lastFit.weighting);
    return resultsLine(resultCellsOf(table), statistic, decimalSeparator);
}

std::string parameterTableExport(const ParameterTable& table)
{
    std::vector<std::vector<std::string>> rows;
    for (int r = 1; r < table.rowCount(); ++r) {
        std::vector<std::string> cells;
        // Every column is copied; the vector overload picks the ones its layout prints.
        for (int c = 0; c < table.columnCount(); ++c) cells.push_back(table.cell(r, c));
        rows.push_back(std::move(cells));
    }
    return parameterTableExport(rows, table.columnCount());
}

}  // namespace quorv
