/*
 * Picks the spectrum columns of a table by their recognised meanings and reads its rows into an
 * ImportedSpectrum. chooseColumns, or columnsAt for fixed places, builds a ColumnChoice with notes
 * on units and preferences. readSpectrumRows then checks each row, scales values to hertz and
 * ohms, and turns |Z| and phase into Z' and Z'' where needed. It decides an imaginary column's
 * unknown sign from the whole column and fills the spectrum, notes and column roles after the last
 * row.
 */
#include "files/import/impedance_table.h"

#include <cmath>

#include "support/constants.h"
#include "support/error.h"

namespace quorv {
namespace {

using Column = ColumnChoice::Column;

std::string quotedName(std::string_view name) { return "\"" + displayText(name) + "\""; }

std::string columnLabel(const ColumnChoice& c, std::size_t index)
{
    // Tables built by columnsAt have only empty names, so their labels are always "column N",
    // counted from 1.
    if (index < c.names.size() && !c.names[index].empty()) return quotedName(c.names[index]);
    return "column " + std::to_string(index + 1);
}

const char* baseUnit(ColumnQuantity q) { return q == ColumnQuantity::Frequency ? "Hz" : "Ohm"; }

// The best column of each quantity: the highest preference, then the first.
std::optional<Column> best(std::span<const std::optional<ColumnMeaning>> meanings, ColumnQuantity q)
{
    std::optional<Column> found;
    for (std::size_t i = 0; i < meanings.size(); ++i) {
        const auto& m = meanings[i];
        if (!m || m->quantity != q) continue;
        // The strict comparison keeps the first column among those of equal preference.
        if (!found || m->preference > found->meaning.preference) found = Column{i, *m};
    }
    return found;
}

std::string nameList(std::span<const std::string_view> names)
{
    std::string list;
    for (std::string_view n : names) list += (list.empty() ? "" : ", ") + quotedName(n);
    return list.empty() ? "no names" : list;
}

void noteColumn(ColumnChoice& c, const Column& column, std::span<const std::optional<ColumnMeaning>> meanings)
{
    const ColumnMeaning& m = column.meaning;
    std::string label = columnLabel(c, column.index);
    // Gives at most one unit note per column, chosen in this order: an unknown unit, a radian
    // phase, a converted unit, then a phase without a unit.
    if (!m.unitKnown)
        c.notes.push_back(label + ": unit \"" + displayText(m.unit) + "\" is not converted, values taken as they are");
    else if (m.quantity == ColumnQuantity::Phase && m.scale != 1.0L)
        c.notes.push_back(label + ": phase in radians");
    else if (m.scale != 1.0L)
        c.notes.push_back(label + ": " + displayText(m.unit) + " converted to " + baseUnit(m.quantity));
    else if (m.quantity == ColumnQuantity::Phase && m.unit.empty())
        c.notes.push_back(label + " gives no unit: taken in degrees");
    // A preference above 0 names each column of the same quantity with a lower preference as
    // passed over; columns of equal preference get no note.
    if (m.preference == 0) return;
    for (std::size_t i = 0; i < meanings.size(); ++i)
        if (i != column.index && meanings[i] && meanings[i]->quantity == m.quantity &&
            meanings[i]->preference < m.preference)
            c.notes.push_back(std::string(m.remark) + " " + label + " read instead of " + columnLabel(c, i));
}

void noteChoice(ColumnChoice& c, std::span<const std::optional<ColumnMeaning>> meanings)
{
    std::string read = "columns read: f = " + columnLabel(c, c.frequency.index);
    for (const std::optional<Column>* column : {&c.real, &c.imaginary, &c.modulus, &c.phase})
        if (*column)
            read += ", " + quantitySymbol((*column)->meaning.quantity, (*column)->meaning.sign) + " = " +
                    columnLabel(c, (*column)->index);
    c.notes.push_back(read);
    noteColumn(c, c.frequency, meanings);
    // Only the chosen columns are noted, because chooseColumns resets the pair it does not use
    // before calling this.
    for (const std::optional<Column>* column : {&c.real, &c.imaginary, &c.modulus, &c.phase})
        if (*column) noteColumn(c, **column, meanings);
    if (c.imaginary)
        c.notes.push_back(c.imaginary->meaning.sign == ColumnSign::Negated
                              ? columnLabel(c, c.imaginary->index) + " holds -Z'' (its name says so)"
                              : columnLabel(c, c.imaginary->index) +
                                    " holds Z'' with its natural sign (its name says so)");
    if (c.modulus) c.notes.push_back("Z' and Z'' computed from |Z| and the phase");
}

[[noreturn]] void failAt(std::size_t line, const std::string& why) { throw Error(atLine(line, why)); }

// A value of the row, scaled to its base unit; non-numbers and overflow raise.
long double valueAt(std::span<const std::string_view> fields, const Column& column, char decimal, std::size_t line)
{
    auto v = parseField(fields[column.index], decimal);
    if (!v)
        failAt(line, "value " + std::to_string(column.index + 1) + " (" + quotedName(fields[column.index]) +
                         ") is not a number");
    // Example: "2.5" in a kOhm column with scale 1000 gives 2500. The finiteness test is done in
    // double, so a long double beyond double's range also fails.
    long double scaled = *v * column.meaning.scale;
    if (!std::isfinite(static_cast<double>(scaled)))
        failAt(line, "value " + std::to_string(column.index + 1) + " is out of range");
    return scaled;
}

void checkRowValues(std::span<const std::string_view> fields, const ColumnChoice& c, char decimal, std::size_t line)
{
    const std::string counts =
        countOf(fields.size(), "value") + " where the table has " + countOf(c.columnCount, "column");
    // The row must hold exactly columnCount fields, and every field, read or not, must parse as a
    // number.
    if (fields.size() < c.columnCount) failAt(line, counts + ": a value is missing");
    if (fields.size() > c.columnCount) failAt(line, counts);
    for (std::size_t k = 0; k < fields.size(); ++k)
        if (!parseField(fields[k], decimal))
            failAt(line, "value " + std::to_string(k + 1) + " (" + quotedName(fields[k]) + ") is not a number");
}

// Z' and the imaginary part as read (before any sign decision) of one row.
struct RowImpedance {
    long double re;
    long double im;
};

RowImpedance rowImpedance(std::span<const std::string_view> fields, const ColumnChoice& c, char decimal,
                          std::size_t line)
{
    // A chosen real column always comes with a chosen imaginary one, because chooseColumns and
    // columnsAt both set the pair together.
    if (c.real) {
        long double im = valueAt(fields, *c.imaginary, decimal, line);
        return {valueAt(fields, *c.real, decimal, line), im};
    }
    long double modulus = valueAt(fields, *c.modulus, decimal, line);
    long double degrees = valueAt(fields, *c.phase, decimal, line);
    if (c.phase->meaning.sign == ColumnSign::Negated) degrees = -degrees;
    // The phase is in degrees here, since valueAt has already scaled any radian column. Example:
    // |Z| = 100 at -45 degrees gives Z' = 70.71 and an imaginary part of -70.71.
    long double radians = degrees * kPi / 180.0L;
    return {modulus * std::cos(radians), modulus * std::sin(radians)};
}

// Decides the sign of an imaginary column whose name does not say it: capacitive
// spectra, the common case, have mostly negative Z''.
bool imaginaryHoldsNegated(const std::vector<double>& im, const ColumnChoice& c, std::vector<std::string>& notes)
{
    // Zeros count on neither side, and a tie reads the column as Z''. Example: 30 positive and 5
    // negative values make it -Z''.
    std::size_t positive = 0, negative = 0;
    for (double v : im) {
        if (v > 0) ++positive;
        if (v < 0) ++negative;
    }
    std::string label = columnLabel(c, c.imaginary->index);
    std::string counts = std::to_string(negative) + " of " + std::to_string(im.size()) + " values are negative";
    if (positive > negative) {
        notes.push_back(label + " does not say its sign: " + counts +
                        ", so it is read as -Z'' (positive for a capacitive spectrum)");
        return true;
    }
    notes.push_back(label + " does not say its sign: " + counts +
                    ", so it is read as Z'' (negative for a capacitive spectrum)");
    return false;
}

void fillPreview(std::span<const std::string_view> fields, ImportedSpectrum& result)
{
    // Keeps at most kPreviewRows rows, each field cut to 24 characters; rows are added as they are
    // read.
    if (result.firstRows.size() >= ImportedSpectrum::kPreviewRows) return;
    std::vector<std::string> row;
    for (std::string_view f : fields) row.push_back(displayText(f, 24));
    result.firstRows.push_back(std::move(row));
}

}  // namespace

ColumnChoice chooseColumns(std::span<const std::string_view> names, std::size_t headerLine,
                           std::span<const std::string_view> units)
{
    std::vector<std::optional<ColumnMeaning>> meanings;
    for (std::size_t i = 0; i < names.size(); ++i)
        meanings.push_back(recogniseColumn(names[i], i < units.size() ? units[i] : std::string_view()));
    auto frequency = best(meanings, ColumnQuantity::Frequency);
    if (!frequency) failAt(headerLine, "no frequency column among " + nameList(names));
    ColumnChoice c;
    c.frequency = *frequency;
    c.real = best(meanings, ColumnQuantity::Real);
    c.imaginary = best(meanings, ColumnQuantity::Imaginary);
    c.modulus = best(meanings, ColumnQuantity::Modulus);
    c.phase = best(meanings, ColumnQuantity::Phase);
    // Z' with Z'' wins. A lone Z' or Z'' next to |Z| and phase falls to the second branch, and
    // anything else raises.
    if (c.real && c.imaginary) {
        c.modulus.reset();
        c.phase.reset();
    } else if (c.modulus && c.phase) {
        c.real.reset();
        c.imaginary.reset();
    } else {
        failAt(headerLine, "no Z' and Z'' (nor |Z| and phase) columns among " + nameList(names));
    }
    c.columnCount = names.size();
    for (std::string_view n : names) c.names.emplace_back(n);
    noteChoice(c, meanings);
    return c;
}

// Leaves the names and notes empty, so tables built this way get no "columns read" note.
ColumnChoice columnsAt(std::size_t columnCount, std::size_t frequency, std::size_t real, std::size_t imaginary,
                       ColumnSign imaginarySign)
{
    ColumnChoice c;
    c.frequency.index = frequency;
    c.real = Column{real, {}};
    c.real->meaning.quantity = ColumnQuantity::Real;
    c.imaginary = Column{imaginary, {}};
    c.imaginary->meaning.quantity = ColumnQuantity::Imaginary;
    c.imaginary->meaning.sign = imaginarySign;
    c.columnCount = columnCount;
    c.names.assign(columnCount, "");
    return c;
}

void readSpectrumRows(std::span<const TextLine> rows, FieldDelimiter delimiter, char decimal, const ColumnChoice& c,
                      ImportedSpectrum& result)
{
    MeasuredSpectrum s;
    std::vector<double> imaginary;
    std::size_t firstLine = 0, lastLine = 0;
    for (const TextLine& row : rows) {
        // Blank rows are skipped; messages take each row's own number, so skipping shifts nothing.
        if (isBlank(row.text)) continue;
        std::vector<std::string_view> fields = splitFields(row.text, delimiter);
        checkRowValues(fields, c, decimal, row.number);
        long double hertz = valueAt(fields, c.frequency, decimal, row.number);
        double omega = angularFrequency(static_cast<double>(hertz));
        // !(hertz > 0) also rejects NaN, and omega is tested for finiteness on its own.
        if (!(hertz > 0) || !std::isfinite(omega))
            failAt(row.number, "the frequency is not a positive number of hertz");
        RowImpedance z = rowImpedance(fields, c, decimal, row.number);
        s.omega.push_back(omega);
        s.re.push_back(static_cast<double>(z.re));
        imaginary.push_back(static_cast<double>(z.im));
        fillPreview(fields, result);
        // Line numbers start at 1, so 0 marks that no row has been read yet.
        if (firstLine == 0) firstLine = row.number;
        lastLine = row.number;
    }
    // Reached when every row is blank; the message names the first row's line, or 1 when there are
    // no rows.
    if (s.omega.empty()) failAt(rows.empty() ? 1 : rows.front().number, "the table has no rows");
    // c is const, so its notes are copied and the sign note and row count are added to the copy.
    std::vector<std::string> notes = c.notes;
    bool negated = c.imaginary && c.imaginary->meaning.sign == ColumnSign::Negated;
    // The sign is decided only now, after all rows, because it depends on the whole column.
    if (c.imaginary && c.imaginary->meaning.sign == ColumnSign::Unknown)
        negated = imaginaryHoldsNegated(imaginary, c, notes);
    // negIm holds -Z'': a column already holding -Z'' is stored as read, and a Z'' column is
    // negated.
    for (double im : imaginary) s.negIm.push_back(negated ? im : -im);
    notes.push_back(countOf(s.size(), "row") + " read, lines " + std::to_string(firstLine) + " to " +
                    std::to_string(lastLine));
    result.spectrum = std::move(s);
    result.notes.insert(result.notes.end(), notes.begin(), notes.end());
    result.columnNames.clear();
    for (const std::string& name : c.names) result.columnNames.push_back(displayText(name, 40));
    // Every column gets a role, "" where unused. The imaginary role is set last, from the sign
    // decided above.
    result.columnRoles.assign(c.columnCount, "");
    auto role = [&](const std::optional<Column>& column) {
        if (column) result.columnRoles[column->index] = quantitySymbol(column->meaning.quantity, column->meaning.sign);
    };
    role(c.frequency);
    role(c.real);
    role(c.modulus);
    role(c.phase);
    if (c.imaginary) result.columnRoles[c.imaginary->index] = negated ? "-Z''" : "Z''";
}

}  // namespace quorv
