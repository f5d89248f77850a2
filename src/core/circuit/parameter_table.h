#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "circuit/element_catalogue.h"

namespace quorv {

// Upper and lower limits read from the table, or the message of the first text
// that is not a number, naming its cell ("Limits error: R2 upper limit"); the
// vectors keep what was read before it.
struct LimitsReading {
    std::vector<double> upper;
    std::vector<double> lower;
    std::optional<std::string> error;
};

// The parameter table: a grid of texts with one header row and one row per
// circuit parameter, in catalogue order. Simulation mode has two columns
// ("Parameters", "Values"); Fitting mode six ("Parameters", "Upper Limit",
// "Lower Limit", "Result/In.Val.", the error column, "Fix"). Every cell holds
// text; numbers are converted when they are read. Each row has a fix flag and
// saved limits; the table also keeps the initial values saved by the switch to
// Simulation mode.
class ParameterTable {
public:
    static constexpr int kParameterColumn = 0;
    static constexpr int kValueColumn = 1;  // "Values" or "Upper Limit"
    static constexpr int kUpperColumn = 1;
    static constexpr int kLowerColumn = 2;
    static constexpr int kResultColumn = 3;
    static constexpr int kErrorColumn = 4;
    static constexpr int kFixColumn = 5;

    ParameterTable();

    int columnCount() const { return columns_; }
    int rowCount() const { return static_cast<int>(cells_.size()); }
    // Number of parameter rows of the built table (0 before a circuit is ready).
    size_t parameterCount() const { return parameters_; }
    bool fittingLayout() const { return columns_ == 6; }

    const std::string& cell(int row, int column) const;
    void setCell(int row, int column, std::string text);

    // The name of a parameter row as column 0 shows it, without its indent ("R2").
    std::string parameterName(int row) const;
    // A message about a value of one row that names it, in the one form of every
    // such message: "invalid fixed value: R2", or with the cell where a row has
    // several, "Limits error: R2 upper limit".
    std::string valueMessage(std::string_view message, int row, std::string_view which = {}) const;

    // Rebuilds the rows for the element counts with the catalogue defaults; every
    // fix flag is cleared and the saved limits are emptied.
    void rebuild(const ElementCounts& counts, size_t uCount);

    // The table side of the mode switches. toSimulation copies "Result/In.Val."
    // into "Values" and saves it as the initial values; toFitting sets the six
    // headers. After toFitting and a rebuild, restoreSavedInitialValues puts the
    // saved values back when there is one per row.
    void toSimulation();
    void toFitting();
    void restoreSavedInitialValues();
    const std::vector<std::string>& savedInitialValues() const { return savedInitial_; }
    void setSavedInitialValues(std::vector<std::string> values) { savedInitial_ = std::move(values); }

    // Clear Model: empty every cell below the header, drop the fix flags, keep the
    // column count, leave the header and one empty row.
    void clear();

    bool fixed(int row) const;
    // Ticking saves the limits of the row and sets them to its "Result/In.Val.";
    // clearing writes the saved limits back.
    void setFixed(int row, bool fixed);
    const std::pair<std::string, std::string>& savedLimits(int row) const;
    void setSavedLimits(int row, std::string upper, std::string lower);

    // A cell edited by the user, with the rules of fixed rows: a typed limit of a
    // fixed row is overwritten by its "Result/In.Val.", a typed "Result/In.Val."
    // of a fixed row becomes both of its limits.
    void editCell(int row, int column, std::string text);

    LimitsReading readLimits() const;

    // The numbers of one column for rows 1 ... P, or the 1-based row of the first
    // text that is not a number.
    struct ColumnReading {
        std::vector<double> values;
        std::optional<int> badRow;
    };
    ColumnReading readColumn(int column) const;

private:
    void setColumnCount(int columns);

    int columns_ = 2;
    size_t parameters_ = 0;
    std::vector<std::vector<std::string>> cells_;
    std::vector<bool> fixed_;
    std::vector<std::pair<std::string, std::string>> savedLimits_;
    std::vector<std::string> savedInitial_;
};

}  // namespace quorv
