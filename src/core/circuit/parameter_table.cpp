/*
 * Holds the parameter grid as text: row 0 carries the headers and rows 1 to parameters_ one
 * parameter each, in parameterRows order. Every row is six cells wide, while columns_ only says
 * how many are in use (2 for Simulation, 6 for Fitting). fixed_ and savedLimits_ run parallel to
 * the rows. rebuild lays the rows out from element counts, toSimulation and toFitting switch
 * layouts, setFixed and editCell keep a fixed row's limits equal to its result, and the read
 * methods turn cells into numbers.
 */
#include "circuit/parameter_table.h"

#include "support/error.h"
#include "text/number_parse.h"

namespace quorv {
namespace {

const char* const kFittingHeaders[] = {"Parameters",     "Upper Limit", "Lower Limit",
                                       "Result/In.Val.", "   Error %",  "Fix"};

}  // namespace

ParameterTable::ParameterTable()
{
    // A fresh table is the Simulation header row plus one blank row, the same shape clear leaves.
    cells_.assign(2, std::vector<std::string>(6));
    cells_[0][0] = "Parameters";
    cells_[0][1] = "Values";
    fixed_.assign(2, false);
    savedLimits_.assign(2, {});
}

const std::string& ParameterTable::cell(int row, int column) const
{
    // at throws std::out_of_range for a bad row or column; a negative int converts to a huge
    // size_t and throws the same way.
    return cells_.at(static_cast<size_t>(row)).at(static_cast<size_t>(column));
}

void ParameterTable::setCell(int row, int column, std::string text)
{
    cells_.at(static_cast<size_t>(row)).at(static_cast<size_t>(column)) = std::move(text);
}

void ParameterTable::setColumnCount(int columns) { columns_ = columns; }

std::string ParameterTable::parameterName(int row) const
{
    const std::string& label = cell(row, kParameterColumn);
    const size_t start = label.find_first_not_of(' ');
    return start == std::string::npos ? std::string() : label.substr(start);
}

std::string ParameterTable::valueMessage(std::string_view message, int row, std::string_view which) const
{
    std::string text(message);
    text += ": ";
    text += parameterName(row);
    if (!which.empty()) {
        text += ' ';
        text += which;
    }
    return text;
}

void ParameterTable::rebuild(const ElementCounts& counts, size_t uCount)
{
    parameters_ = quorv::parameterCount(counts, uCount);
    if (fittingLayout()) {
        for (int c = 0; c < 6; ++c) cells_[0][static_cast<size_t>(c)] = kFittingHeaders[c];
        cells_[0][kErrorColumn] = "  Error %";
    }
    // resize keeps the text of rows that stay. The loop below rewrites the label and value cells,
    // plus lower limit and initial value in the Fitting layout, and other cells keep what they
    // held. With no parameters only the header row is left.
    cells_.resize(parameters_ + 1, std::vector<std::string>(6));
    // Fix state and saved limits start over for every row on each rebuild.
    savedLimits_.assign(parameters_ + 1, {});
    fixed_.assign(parameters_ + 1, false);

    size_t row = 1;
    for (const ElementSpec& spec : elementCatalogue()) {
        size_t count = counts[static_cast<size_t>(spec.kind)];
        for (size_t ordinal = 1; ordinal <= count; ++ordinal) {
            size_t rowsOfElement = parametersPerElement(spec.kind, uCount);
            for (size_t k = 0; k < rowsOfElement; ++k, ++row) {
                const ParameterSpec& p = parameterRow(spec, k);
                std::vector<std::string>& cells = cells_[row];
                cells[0] = parameterLabel(spec, k, ordinal);
                cells[1] = fittingLayout() ? p.upper : p.value;
                if (fittingLayout()) {
                    cells[2] = p.lower;
                    cells[3] = p.initial;
                }
            }
        }
    }
}

void ParameterTable::toSimulation()
{
    savedInitial_.clear();
    // Copies each row's result into the value column and keeps a copy, which
    // restoreSavedInitialValues can later write back.
    for (size_t r = 1; r < cells_.size(); ++r) {
        cells_[r][kValueColumn] = cells_[r][kResultColumn];
        savedInitial_.push_back(cells_[r][kResultColumn]);
    }
    setColumnCount(2);
    cells_[0][0] = "Parameters";
    cells_[0][1] = "Values";
}

void ParameterTable::toFitting()
{
    setColumnCount(6);
    for (int c = 0; c < 6; ++c) cells_[0][static_cast<size_t>(c)] = kFittingHeaders[c];
}

void ParameterTable::restoreSavedInitialValues()
{
    // Restores nothing if the row count changed since toSimulation, for example after a rebuild
    // for another circuit.
    if (savedInitial_.size() != cells_.size() - 1) return;
    for (size_t r = 1; r < cells_.size(); ++r) cells_[r][kResultColumn] = savedInitial_[r - 1];
}

void ParameterTable::clear()
{
    for (size_t r = 1; r < cells_.size(); ++r)
        for (std::string& text : cells_[r]) text.clear();
    // The header row is kept; the table shrinks to it plus one blank row.
    cells_.resize(2, std::vector<std::string>(6));
    parameters_ = 0;
    fixed_.assign(2, false);
    savedLimits_.assign(2, {});
}

bool ParameterTable::fixed(int row) const
{
    return row >= 0 && static_cast<size_t>(row) < fixed_.size() && fixed_[static_cast<size_t>(row)];
}

void ParameterTable::setFixed(int row, bool fix)
{
    // Rows outside 1 to parameters_, the header included, are ignored.
    if (row < 1 || static_cast<size_t>(row) > parameters_) return;
    auto r = static_cast<size_t>(row);
    if (fix) {
        // Fixing a row that is already fixed saves its collapsed limits, so unfixing it then
        // restores the result value into both.
        savedLimits_[r] = {cells_[r][kUpperColumn], cells_[r][kLowerColumn]};
        cells_[r][kUpperColumn] = cells_[r][kResultColumn];
        cells_[r][kLowerColumn] = cells_[r][kResultColumn];
    } else {
        cells_[r][kUpperColumn] = savedLimits_[r].first;
        cells_[r][kLowerColumn] = savedLimits_[r].second;
    }
    fixed_[r] = fix;
}

const std::pair<std::string, std::string>& ParameterTable::savedLimits(int row) const
{
    return savedLimits_.at(static_cast<size_t>(row));
}

void ParameterTable::setSavedLimits(int row, std::string upper, std::string lower)
{
    savedLimits_.at(static_cast<size_t>(row)) = {std::move(upper), std::move(lower)};
}

void ParameterTable::editCell(int row, int column, std::string text)
{
    setCell(row, column, std::move(text));
    // While a row is fixed, a limit edit is undone by copying the result back, and a result edit
    // is copied into both limits; with fewer than three rows this is skipped.
    if (cells_.size() < 3 || !fixed(row)) return;
    auto r = static_cast<size_t>(row);
    if (column == kUpperColumn || column == kLowerColumn) {
        cells_[r][static_cast<size_t>(column)] = cells_[r][kResultColumn];
    } else if (column == kResultColumn) {
        cells_[r][kUpperColumn] = cells_[r][kResultColumn];
        cells_[r][kLowerColumn] = cells_[r][kResultColumn];
    }
}

LimitsReading ParameterTable::readLimits() const
{
    LimitsReading reading;
    reading.upper.assign(parameters_, 0.0);
    reading.lower.assign(parameters_, 0.0);
    for (size_t r = 1; r <= parameters_; ++r) {
        auto upper = parseReal(cells_[r][kUpperColumn]);
        // The lower limit is parsed only once the upper one parsed. On the first bad row the error
        // names the failing limit, as in 'Limits error: R1 upper limit'; that row's upper value is
        // kept if it parsed, and later entries stay 0.0.
        auto lower = upper ? parseReal(cells_[r][kLowerColumn]) : std::nullopt;
        if (upper) reading.upper[r - 1] = *upper;
        if (!upper || !lower) {
            reading.error = valueMessage("Limits error", static_cast<int>(r), upper ? "lower limit" : "upper limit");
            return reading;
        }
        reading.lower[r - 1] = *lower;
    }
    return reading;
}

ParameterTable::ColumnReading ParameterTable::readColumn(int column) const
{
    ColumnReading reading;
    // Only columns in use are readable, so in the Simulation layout columns 2 to 5 raise Error.
    if (column < 0 || column >= columns_) throw Error("Column " + std::to_string(column) + " is not in the table");
    reading.values.reserve(parameters_);
    for (size_t r = 1; r <= parameters_; ++r) {
        auto value = parseReal(cells_[r][static_cast<size_t>(column)]);
        // Stops at the first unparsable row, so values holds only the rows above badRow.
        if (!value) {
            reading.badRow = static_cast<int>(r);
            return reading;
        }
        reading.values.push_back(*value);
    }
    return reading;
}

}  // namespace quorv
