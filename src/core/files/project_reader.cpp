#include <cmath>
#include <iterator>
#include <optional>

#include "files/point_count.h"
#include "files/project_file.h"
#include "files/text_file.h"
#include "fitting/weighting.h"
#include "support/constants.h"
#include "support/error.h"
#include "text/number_tokens.h"

namespace quorv {
namespace {

// Reads the items in file order into a ProjectData; any failure raises quorv::Error
// naming the line.
class ProjectReader {
public:
    explicit ProjectReader(std::string_view text) : in_(text), fileSize_(text.size()) {}

    ProjectData read()
    {
        readHead();
        readSettings();
        readTable();
        return std::move(data_);
    }

    // The items up to the circuit code, which tell a project from a spectrum file.
    void readHead()
    {
        readSpectra();
        readCircuit();
    }

private:
    [[noreturn]] void fail(std::size_t line, const std::string& why) const
    {
        throw Error("line " + std::to_string(line) + ": " + why);
    }

    // An integer line; missing at the end of the file it reads as 0.
    long long integerLine()
    {
        long long value = in_.readInteger();
        in_.skipLine();
        return value;
    }

    std::size_t countLine()
    {
        long long count = in_.readInteger();
        std::size_t line = in_.lastLineNumber();
        in_.skipLine();
        return checkedPointCount(count, fileSize_, line);
    }

    // Z', -Z'' and f of one point line; f comes back in Hz.
    void pointLine(double& re, double& negIm, double& hertz)
    {
        re = in_.readReal();
        negIm = in_.readReal();
        hertz = in_.readReal();
        in_.skipLine();
    }

    void readSpectra();
    void readFragment(std::size_t fitted, std::size_t measured);
    void readCircuit();
    void readSettings();
    void readTable();

    NumberTokenReader in_;
    std::size_t fileSize_;
    ProjectData data_;
    Circuit circuit_;
};

void ProjectReader::readSpectra()
{
    MeasuredSpectrum& m = data_.measured;
    m.resize(countLine());
    for (std::size_t i = 0; i < m.size(); ++i) {
        double hertz = 0.0;
        pointLine(m.re[i], m.negIm[i], hertz);
        m.omega[i] = angularFrequency(hertz);
        if (!std::isfinite(m.omega[i])) fail(in_.lineNumber() - 1, "the frequency is out of range");
    }
    FittedSpectrum& f = data_.fitted;
    std::size_t fitted = countLine();
    if (fitted != 0 && fitted != m.size()) readFragment(fitted, m.size());
    f.resize(fitted);
    for (std::size_t i = 0; i < f.size(); ++i) {
        double unused = 0.0;
        pointLine(f.re[i], f.negIm[i], unused);
    }
    SimulatedSpectrum& s = data_.simulated;
    s.resize(countLine());
    for (std::size_t i = 0; i < s.size(); ++i) pointLine(s.re[i], s.negIm[i], s.freq[i]);
}

// Bounds that do not describe a fragment of the fitted spectrum's length (the
// writer's "0" "0" among them) restore no fragment.
void ProjectReader::readFragment(std::size_t fitted, std::size_t measured)
{
    long long start = integerLine();
    long long end = integerLine();
    bool valid = start >= 1 && start < end && end <= static_cast<long long>(measured) &&
                 end - start + 1 == static_cast<long long>(fitted);
    if (valid) data_.fragment = FragmentBounds{static_cast<int>(start), static_cast<int>(end)};
}

// "*" stands for no circuit; an empty line is invalid. The code must replay,
// since the table's rows follow from it: a line that is no circuit code (a letter
// and "*", then records each ended by "*") or that places no element is invalid,
// rather than opening as a nameless table row.
void ProjectReader::readCircuit()
{
    std::string code = in_.readLine();
    std::size_t line = in_.lastLineNumber();
    if (code.empty()) fail(line, "the circuit code line is empty");
    if (code == "*") return;
    if (code.size() < 2 || code[1] != '*' || code.back() != '*') fail(line, "the line is not a circuit code");
    try {
        circuit_.replay(code);
    } catch (const Error& e) {
        fail(line, e.what());
    }
    if (circuit_.empty()) fail(line, "the circuit code places no element");
    data_.circuitCode = std::move(code);
}

void ProjectReader::readSettings()
{
    ProjectData& d = data_;
    d.settings.algorithm = in_.readLine();
    for (std::string& line : d.statisticsLines) line = in_.readLine();
    for (std::string* text :
         {&d.settings.plusPoints, &d.settings.maxDivisions, &d.settings.maxIterations, &d.settings.maxIterationsPowell,
          &d.settings.simulationFrom, &d.settings.simulationTo, &d.settings.simulationPoints, &d.settings.uCount,
          &d.settings.reFormula, &d.settings.negImFormula})
        *text = in_.readLine();
    // Kept as read: a number that names no choice selects nothing.
    long long weighting = integerLine();
    long long mode = integerLine();
    const bool named = weighting >= 1 && weighting <= static_cast<long long>(std::size(kWeightingTable));
    d.settings.weighting = named ? static_cast<int>(weighting) : 0;
    d.mode = mode == 1 || mode == 2 ? static_cast<int>(mode) : 0;
}

void ProjectReader::readTable()
{
    // The U-parameter count decides the rows; no file can justify more rows than bytes.
    std::size_t rows = storedTableRows(circuit_, data_.settings.uCount);
    if (rows > fileSize_)
        fail(in_.lineNumber(),
             "the circuit's " + std::to_string(rows) + " parameter rows are more than the file can hold");
    if (in_.readLine() != "full") return;
    long long columns = in_.readInteger();
    std::size_t line = in_.lastLineNumber();
    in_.skipLine();
    if (columns != 2 && columns != 6) fail(line, "a parameter table has 2 or 6 columns");
    ProjectTable& t = data_.table.emplace();
    t.columnCount = static_cast<int>(columns);
    t.rows.resize(rows);
    for (ProjectTableRow& row : t.rows) {
        row.cells.resize(static_cast<std::size_t>(columns - 1));
        for (std::string& cell : row.cells) cell = in_.readLine();
        row.fixed = integerLine() == 1 && columns > 2;
    }
}

}  // namespace

ProjectReadResult readProjectText(std::string_view text)
{
    ProjectReadResult result;
    try {
        result.data = ProjectReader(text).read();
        result.ok = true;
    } catch (const Error& e) {
        result.failure = e.what();
    }
    return result;
}

ProjectReadResult readProjectFile(const std::string& path) { return readProjectText(readTextFile(path)); }

bool isProjectText(std::string_view text)
{
    try {
        ProjectReader(text).readHead();
        return true;
    } catch (const Error&) {
        return false;
    }
}

}  // namespace quorv
