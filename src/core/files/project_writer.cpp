/*
 * Turns a ProjectData into the line-by-line project text. writeProjectText appends the three
 * spectra, then the settings texts, then the parameter table, each item ending with kLineEnd.
 * Items carry no labels, so only their order and counts tell them apart. The table's row count is
 * taken from the circuit replayed from the stored circuit code (storedTableRows), not from the
 * rows the table happens to hold.
 */
#include "files/project_file.h"

#include <algorithm>

#include "files/data_writer.h"
#include "support/constants.h"
#include "support/error.h"
#include "text/number_parse.h"

namespace quorv {
namespace {

void integerLine(std::string& out, long long value) { out += std::to_string(value) + kLineEnd; }

// A control's text on one line; a line break inside it would shift every later item.
void textLine(std::string& out, const std::string& text)
{
    std::string line = text;
    // Each break character is replaced separately, so "a\r\nb" becomes "a  b" with two blanks.
    std::replace_if(
        line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    out += line + kLineEnd;
}

// Each spectrum is written as its point count followed by one line per point.
void writeSpectra(std::string& out, const ProjectData& d)
{
    const MeasuredSpectrum& m = d.measured;
    integerLine(out, static_cast<long long>(m.size()));
    // Measured frequencies are kept as angular frequencies in memory and converted to hertz for
    // the file.
    for (std::size_t i = 0; i < m.size(); ++i) appendPointLine(out, m.re[i], m.negIm[i], hertzFrequency(m.omega[i]));

    const FittedSpectrum& f = d.fitted;
    integerLine(out, static_cast<long long>(f.size()));
    // Bounds follow the fitted count only for a fragment fit. Example: 100 measured and 40 fitted
    // points write the two bound lines. 0 or 100 fitted points write none. If no fragment is set,
    // the default FragmentBounds values are written.
    if (!f.empty() && f.size() != m.size()) {
        FragmentBounds b = d.fragment.value_or(FragmentBounds{});
        integerLine(out, b.start);
        integerLine(out, b.end);
    }
    for (std::size_t i = 0; i < f.size(); ++i) {
        // A fitted point with no matching fittedOmega entry is written with frequency 0.
        double hertz = i < d.fittedOmega.size() ? hertzFrequency(d.fittedOmega[i]) : 0.0;
        appendPointLine(out, f.re[i], f.negIm[i], hertz);
    }

    const SimulatedSpectrum& s = d.simulated;
    integerLine(out, static_cast<long long>(s.size()));
    // Simulated points are written last to first, with their freq values as stored, without the
    // hertz conversion.
    for (std::size_t i = s.size(); i-- > 0;) appendPointLine(out, s.re[i], s.negIm[i], s.freq[i]);
}

void writeSettings(std::string& out, const ProjectData& d)
{
    // From here on, the order of these lines is the file's order: circuit, algorithm, statistics
    // lines, the ten setting texts, weighting, mode.
    textLine(out, d.circuitCode.empty() ? std::string("*") : d.circuitCode);
    textLine(out, d.settings.algorithm);
    for (const std::string& line : d.statisticsLines) textLine(out, line);
    for (const std::string* text :
         {&d.settings.plusPoints, &d.settings.maxDivisions, &d.settings.maxIterations, &d.settings.maxIterationsPowell,
          &d.settings.simulationFrom, &d.settings.simulationTo, &d.settings.simulationPoints, &d.settings.uCount,
          &d.settings.reFormula, &d.settings.negImFormula})
        textLine(out, *text);
    integerLine(out, d.settings.weighting);
    integerLine(out, d.mode);
}

// The rows the reader will expect: as many as the circuit gives, each with C-1 cells.
void writeTable(std::string& out, const ProjectData& d)
{
    if (!d.table) {
        textLine(out, "empty");
        return;
    }
    const ProjectTable& t = *d.table;
    // The throw discards the whole text, since out is local to writeProjectText, so no partial
    // project is returned.
    if (t.columnCount != 2 && t.columnCount != 6)
        throw Error("A parameter table has 2 or 6 columns, not " + std::to_string(t.columnCount));
    Circuit circuit;
    if (!d.circuitCode.empty()) circuit.replay(d.circuitCode);
    // Missing rows are padded with an empty, unfixed row. Rows beyond this count are dropped.
    std::size_t rows = storedTableRows(circuit, d.settings.uCount);
    textLine(out, "full");
    integerLine(out, t.columnCount);
    static const ProjectTableRow kEmptyRow;
    for (std::size_t r = 0; r < rows; ++r) {
        const ProjectTableRow& row = r < t.rows.size() ? t.rows[r] : kEmptyRow;
        // Each row has columnCount-1 cell lines. A 6-column table gives 5 cell lines plus the
        // fixed flag; a 2-column table gives 1 plus the flag.
        for (std::size_t c = 0; c + 1 < static_cast<std::size_t>(t.columnCount); ++c)
            textLine(out, c < row.cells.size() ? row.cells[c] : std::string());
        integerLine(out, row.fixed ? 1 : 0);
    }
}

}  // namespace

std::string writeProjectText(const ProjectData& data)
{
    std::string out;
    writeSpectra(out, data);
    writeSettings(out, data);
    writeTable(out, data);
    return out;
}

// Example: with a user element and uCountText "3", k is 3. With "0", "-2" or text that is not a
// number, k stays 1. A circuit that is not ready always counts as one row.
std::size_t storedTableRows(const Circuit& circuit, std::string_view uCountText)
{
    if (!circuit.ready()) return 1;
    std::size_t k = 1;
    if (circuit.hasUserElement()) {
        auto parsed = parseInteger(uCountText);
        if (parsed && *parsed > 0) k = static_cast<std::size_t>(*parsed);
    }
    return parameterCount(circuit.counts(), k);
}

}  // namespace quorv
