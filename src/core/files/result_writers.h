#pragma once

#include <optional>
#include <string>
#include <vector>

#include "circuit/parameter_table.h"
#include "fitting/fit_driver.h"

namespace quorv {

// "Add Results To File": one line per fit, appended to a file the user made.

// The texts of one parameter row as the table shows them.
struct ResultCells {
    std::string result;  // "Result/In.Val."
    std::string error;   // "  Error %"
};

// For each parameter row: a blank, the result text, a blank, the error text; then,
// when a fit has been made, a blank and the statistic of the last fit's weighting
// mode in the short number format; then the line end. The decimal separator of
// the statistic follows the caller (the window passes the locale's).
std::string resultsLine(const std::vector<ResultCells>& rows, std::optional<double> statistic,
                        char decimalSeparator = '.');

// "Save data in *.txt": the parameter rows (rows 1 ... R-1, each its cells from
// column 0 on, as shown). With six columns (fitting layout) a header and the
// parameter, upper limit, lower limit, result and error cells; with two columns
// (simulation layout) the parameter and value cells only. A missing cell is empty.
std::string parameterTableExport(const std::vector<std::vector<std::string>>& rows, int columnCount);

// The same, read from the table as it stands; the statistic is the one of the last
// fit's weighting mode (Q_c/(N-P) unweighted, Q_p/(N-P) parametric, Q_a/(N-P) for
// amplitude and customized), absent when no fit has been made.
std::vector<ResultCells> resultCellsOf(const ParameterTable& table);
std::string resultsLine(const ParameterTable& table, const FitRecord& lastFit, char decimalSeparator = '.');
std::string parameterTableExport(const ParameterTable& table);

}  // namespace quorv
