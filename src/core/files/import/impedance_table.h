#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "files/import/column_names.h"
#include "files/import/import_result.h"
#include "files/import/table_fields.h"

namespace quorv {

// The columns of a table that hold the spectrum: the frequency and either Z' and
// Z'' or |Z| and the phase (Z' and Z'' win when a table has both).
struct ColumnChoice {
    struct Column {
        std::size_t index = 0;
        ColumnMeaning meaning;
    };
    Column frequency;
    std::optional<Column> real, imaginary, modulus, phase;
    std::size_t columnCount = 0;     // the number of values every row must hold
    std::vector<std::string> names;  // as written, for notes and the preview
    std::vector<std::string> notes;  // which column is read as what, converted units
};

// Chooses the columns by their names (units from the names or, where a table gives
// them on a line of their own, from units). Raises quorv::Error naming headerLine
// when the frequency or the impedance is not among them.
ColumnChoice chooseColumns(std::span<const std::string_view> names, std::size_t headerLine,
                           std::span<const std::string_view> units = {});

// Columns at fixed places, for tables without a usable header: the frequency,
// Z' and Z'' at the given indices, the sign of Z'' given or to be decided from the data.
ColumnChoice columnsAt(std::size_t columnCount, std::size_t frequency, std::size_t real, std::size_t imaginary,
                       ColumnSign imaginarySign);

// Reads the rows (blank lines skipped) into the spectrum. Every row must hold
// columnCount values (a missing value is an error) and the columns read must be
// numbers; frequencies must be positive. Raises quorv::Error naming the line
// otherwise, so nothing is loaded half. Fills the spectrum, its notes, the
// column roles and the preview rows of the result.
void readSpectrumRows(std::span<const TextLine> rows, FieldDelimiter delimiter, char decimalSeparator,
                      const ColumnChoice& columns, ImportedSpectrum& result);

}  // namespace quorv
