/*
 * Implements the "info" command, which reports on one file as plain lines or as one JSON object.
 * For a spectrum data file it reports the layout (or, with --import, the format), the point count
 * and the frequency range in Hz. For a project file it reports the restored counts, settings,
 * parameter table and last-fit statistics. runInfo checks the flags and dispatches. The --import
 * path goes through the importers and printSpectrum. Other files go through readInputFile, which
 * tells data files from projects. A project is replayed into a Workspace by applyProject, so that
 * its parameter table carries the circuit's names, before printProject or printProjectJson renders
 * it. The text and JSON renderings share frequencyRange and settingsOf, so both report the same
 * values.
 */
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "args.h"
#include "command.h"
#include "files/data_reader.h"
#include "files/import/importers.h"
#include "files/project_workspace.h"
#include "fitting/fit_setup.h"
#include "fitting/fit_statistics.h"
#include "input_file.h"
#include "iteration_report.h"
#include "data_file_input.h"
#include "support/constants.h"
#include "text/json_text.h"
#include "text/number_parse.h"
#include "text/printable_text.h"
#include "workspace/workspace.h"

namespace quorv::cli {
namespace {

const std::string kHelp = std::string(
                              "Usage: quorv info FILE [--dfr | --import] [--json]\n\n"
                              "Reads a spectrum data file as \"Open Data File\" does and prints the layout its\n"
                              "first line selects, the number of points and the frequency range. The layouts:\n"
                              "  spectrum file    the point count, then \"Z' -Z'' f\" per line (what Quorvane writes)\n"
                              "  VERSION8.0       Autolab 4.9, nine lines per point\n"
                              "  headed columns   a first line starting with \"f\", then \"f Z' Z''\" per line\n"
                              "  ZPLOT2 ASCII     a comment block with \"Data Points:\" and \"End Comments\"\n"
                              "  EXPLAIN          the ZCURVE table of a Gamry file\n"
                              "An unreadable file prints \"Invalid data file\" with the failing line and exits 1;\n"
                              "a file that ends before the points it announces loads the points it holds and\n"
                              "says so on standard error.\n\n"
                              "For a project file it prints, as \"Open Project\" would restore them, the point\n"
                              "counts, the circuit code, the settings (mode, algorithm, weighting, iteration\n"
                              "limits, simulation range, user-defined element), the parameter table and the\n"
                              "statistics box of the last fit.\n\n") +
                          kProjectRecognitionHelp +
                          "\n"
                          "  --dfr      read FILE as \"Import...\" reads an Autolab 4.9 .dfr file\n"
                          "  --import   read FILE through the instrument importers and print the format\n"
                          "             found instead of the layout; the notes go to standard error\n"
                          "  --json     print one JSON object instead of the lines\n\n"
                          "Examples:\n"
                          "  quorv info examples/voigt_rc.txt\n"
                          "  quorv info project.qvp --json\n";

// Both bounds are in Hz, after hertzFrequency has converted the stored omega values.
struct FrequencyRange {
    double low = 0.0;
    double high = 0.0;
};

// Returns nullopt for an empty spectrum so that callers can print "none" or JSON null.
std::optional<FrequencyRange> frequencyRange(const MeasuredSpectrum& s)
{
    if (s.empty()) return std::nullopt;
    // minmax_element finds the smallest and largest stored omega in one pass. Each one is then
    // passed through hertzFrequency.
    auto [low, high] = std::minmax_element(s.omega.begin(), s.omega.end());
    return FrequencyRange{hertzFrequency(*low), hertzFrequency(*high)};
}

void printFrequencyRange(std::ostream& out, const MeasuredSpectrum& s)
{
    const auto range = frequencyRange(s);
    if (!range) {
        out << "frequency range: none\n";
        return;
    }
    // setprecision persists on the stream, so later doubles written to out also use 10 significant
    // digits. For example, a value of 50000.00000000001 is shown as 50000.
    out << std::setprecision(10) << "frequency range: " << range->low << " Hz to " << range->high << " Hz\n";
}

// A frequency to the 15 digits files hold, so that 50000 Hz read as an angular
// frequency and back is not shown as 50000.00000000001.
std::string hertzJson(double hertz)
{
    // 32 bytes hold any "%.15g" rendering of a double, sign and exponent included.
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", hertz);
    // Reading the rounded text back with strtod gives jsonNumber the double nearest to the
    // 15-digit value, not the raw value.
    return jsonNumber(std::strtod(text, nullptr));
}

std::string rangeJson(const MeasuredSpectrum& s)
{
    // An empty spectrum yields the JSON literal null instead of an object.
    const auto range = frequencyRange(s);
    if (!range) return "null";
    return "{\"low\": " + hertzJson(range->low) + ", \"high\": " + hertzJson(range->high) + "}";
}

// The layout (or with --import the format) of a spectrum, its points and frequencies.
void printSpectrum(std::ostream& out, const char* key, const std::string& layout, const MeasuredSpectrum& s, bool json)
{
    // JSON output is one line. key is "layout" or "format", depending on the caller.
    if (json) {
        out << "{\"" << key << "\": " << jsonString(layout) << ", \"points\": " << s.size()
            << ", \"frequency_range\": " << rangeJson(s) << "}\n";
        return;
    }
    // The text form gives one "key: value" line each for the layout and the point count, then the
    // range line.
    out << key << ": " << layout << '\n' << "points: " << s.size() << '\n';
    printFrequencyRange(out, s);
}

int printDataFile(std::ostream& out, std::ostream& err, const InputFile& file, bool dfr, bool json)
{
    // --dfr selects the .dfr reader. Any other file is read by readDataText, which works out the
    // layout from the file's first line.
    DataReadResult r = dfr ? readDfrText(file.text) : readDataText(file.text);
    // On failure, only err gets output and the command exits with kExitFailure. Nothing is written
    // to out.
    if (!r.ok) {
        err << kInvalidDataFile << ": " << r.failure << '\n';
        return kExitFailure;
    }
    // A non-empty note, such as a file ending before its announced points, goes to err. The points
    // that were read are still reported and the command still succeeds.
    if (!r.note.empty()) err << r.note << '\n';
    // .dfr reads have no layout entry, so they are reported under the fixed name ".dfr import".
    printSpectrum(out, "layout", dfr ? ".dfr import" : layoutEntry(r.layout).name, r.spectrum, json);
    return kExitOk;
}

// ----- Projects -----

const char* modeName(int mode) { return mode == 1 ? "Fitting" : mode == 2 ? "Simulation" : "none"; }

// The stored settings texts, with the captions of their fields.
std::vector<std::pair<const char*, const std::string*>> settingsOf(const ProjectData& d)
{
    // The pairs point into d, so the returned vector is usable only while d lives. The entries are
    // listed in the same order as the 10 kSettingKeys, and printProjectJson pairs the two by
    // index, so a setting added to one list must also be added to the other at the same position.
    const WorkspaceSettings& s = d.settings;
    return {{"max. iterations", &s.maxIterations},
            {"max. iterations (Powell)", &s.maxIterationsPowell},
            {"plus points", &d.settings.plusPoints},
            {"max. div.", &d.settings.maxDivisions},
            {"simulation min. (Hz)", &s.simulationFrom},
            {"simulation max. (Hz)", &s.simulationTo},
            {"simulation points", &s.simulationPoints},
            {"U-element parameters", &s.uCount},
            {"U-element ReZ", &s.reFormula},
            {"U-element -ImZ", &s.negImFormula}};
}

// The JSON keys of the same settings, in the same order.
const char* const kSettingKeys[] = {
    "max_iterations", "max_iterations_powell", "plus_points", "max_div", "simulation_from",
    "simulation_to",  "simulation_points",     "u_count",     "rez",     "imz"};

// The table as "Open Project" rebuilds it: the names come from the replayed circuit.
Workspace restoredWorkspace(const ProjectData& data)
{
    // Starts from a default Workspace and replays the project into it. Only its table is used
    // afterwards.
    Workspace ws;
    applyProject(ws, data);
    return ws;
}

// One row of the table: each cell padded to its column's width, at least one blank
// between two cells.
void printRow(std::ostream& out, const std::vector<std::string>& cells)
{
    // There are only five widths, but the loop breaks at the last cell before reading kWidths.
    // Rows of up to six cells (the fitting layout) therefore index at most kWidths[4].
    static const std::size_t kWidths[] = {12, 14, 14, 16, 10};
    for (std::size_t c = 0; c < cells.size(); ++c) {
        out << cells[c];
        if (c + 1 == cells.size()) break;
        // A cell shorter than its width is padded up to the width. For example, "R1" in a width of
        // 12 gets 10 blanks. A cell at or over its width gets a single blank.
        out << std::string(cells[c].size() < kWidths[c] ? kWidths[c] - cells[c].size() : 1, ' ');
    }
    out << '\n';
}

void printTable(std::ostream& out, const ParameterTable& table)
{
    // A table with no parameters prints one line and no header.
    if (table.parameterCount() == 0) {
        out << "parameters: none\n";
        return;
    }
    // The fitting layout shows six columns, including bounds, result, error and fix. Otherwise
    // only the name and the value columns are shown.
    const int columns = table.fittingLayout() ? 6 : 2;
    std::vector<std::string> header = {"Parameter"};
    for (int c = 1; c < columns; ++c) {
        // Header captions come from row 0 of the table with their leading blanks removed, so "
        // Value" becomes "Value". An all-blank caption gives npos, which min clamps to the size,
        // leaving an empty string.
        const std::string& text = table.cell(0, c);
        header.push_back(text.substr(std::min(text.size(), text.find_first_not_of(' '))));
    }
    printRow(out, header);
    // Parameter rows are numbered from 1 because row 0 holds the captions.
    for (int r = 1; r <= static_cast<int>(table.parameterCount()); ++r) {
        std::vector<std::string> cells = {table.parameterName(r)};
        for (int c = 1; c < columns; ++c)
            cells.push_back(c == ParameterTable::kFixColumn ? (table.fixed(r) ? "yes" : "no")
                                                            : printableText(table.cell(r, c)));
        printRow(out, cells);
    }
}

// The first statistics line decides whether the box exists. Both printProject and statisticsJson
// rely on this test.
bool hasStatistics(const ProjectData& d) { return !d.statisticsLines[0].empty(); }

void printProject(std::ostream& out, const ProjectData& d, const ParameterTable& table)
{
    out << "layout: project\n"
        << "points: " << d.measured.size() << " measured, " << d.fitted.size() << " fitted, " << d.simulated.size()
        << " simulated\n";
    printFrequencyRange(out, d.measured);
    // A fragment is printed only when the last fit used one.
    if (d.fragment)
        out << "fragment of the last fit: points " << d.fragment->start << " to " << d.fragment->end << '\n';
    out << "circuit: " << (d.circuitCode.empty() ? std::string("none") : printableText(d.circuitCode)) << '\n'
        << "mode: " << modeName(d.mode) << '\n'
        << "algorithm: " << printableText(d.settings.algorithm) << '\n'
        << "weighting: " << (d.settings.weighting == 0 ? "none" : weightingName(d.settings.weighting)) << '\n';
    // The settings are printed as their stored texts, passed through printableText, not parsed as
    // numbers.
    for (const auto& [caption, text] : settingsOf(d)) out << caption << ": " << printableText(*text) << '\n';
    out << '\n';
    printTable(out, table);
    out << '\n';
    if (!hasStatistics(d)) {
        out << "statistics: none\n";
        return;
    }
    // Empty lines of the statistics box are skipped. The others are printed in stored order.
    for (const std::string& line : d.statisticsLines)
        if (!line.empty()) out << printableText(line) << '\n';
}

// A value of the statistics box: the number after "= ", with "." or the "," of a
// window that used the regional decimal comma.
std::string statisticJson(const std::string& line)
{
    // rfind takes the last "= ", so a caption that itself contains "= " still yields the value
    // after the final one.
    const std::size_t equals = line.rfind("= ");
    if (equals == std::string::npos) return "null";
    const std::string text = line.substr(equals + 2);
    // If the number does not parse with the default decimal point, it is retried with ',' as the
    // decimal separator. A line with neither form gives null.
    std::optional<double> value = parseReal(text);
    if (!value) value = parseReal(text, ',');
    return value ? jsonNumber(*value) : "null";
}

std::string statisticsJson(const ProjectData& d)
{
    // Without statistics, the statistics member is null and iterationMembers gets an empty line.
    if (!hasStatistics(d)) return "\"statistics\": null, " + iterationMembers("");
    std::string s = "\"statistics\": {";
    for (std::size_t k = 0; k < std::size(kStatisticTable); ++k)
        s += std::string(k ? ", " : "") + jsonString(kStatisticTable[k].key) + ": " +
             statisticJson(d.statisticsLines[k + 1]);
    return s + "}, " + iterationMembers(d.statisticsLines[6]);
}

std::string cellNumber(const std::string& text)
{
    // Cells that do not parse as a number become JSON null, not 0.
    const std::optional<double> v = parseReal(text);
    return v ? jsonNumber(*v) : "null";
}

std::string parametersJson(const ParameterTable& table)
{
    std::string s = "[";
    for (int r = 1; r <= static_cast<int>(table.parameterCount()); ++r) {
        s += std::string(r > 1 ? ", " : "") + "{\"name\": " + jsonString(table.parameterName(r));
        // In the fitting layout, bounds, result and the fixed flag are emitted. The error cell
        // stays a JSON string, as stored. Otherwise only the value column is emitted.
        if (table.fittingLayout()) {
            s += ", \"upper\": " + cellNumber(table.cell(r, ParameterTable::kUpperColumn)) +
                 ", \"lower\": " + cellNumber(table.cell(r, ParameterTable::kLowerColumn)) +
                 ", \"value\": " + cellNumber(table.cell(r, ParameterTable::kResultColumn)) +
                 ", \"error\": " + jsonString(table.cell(r, ParameterTable::kErrorColumn)) +
                 ", \"fixed\": " + (table.fixed(r) ? "true" : "false");
        } else {
            s += ", \"value\": " + cellNumber(table.cell(r, ParameterTable::kValueColumn));
        }
        s += "}";
    }
    return s + "]";
}

void printProjectJson(std::ostream& out, const ProjectData& d, const ParameterTable& table)
{
    // The frequency range comes from the measured points only, as in the text form.
    out << "{\"layout\": \"project\", \"points\": {\"measured\": " << d.measured.size()
        << ", \"fitted\": " << d.fitted.size() << ", \"simulated\": " << d.simulated.size()
        << "}, \"frequency_range\": " << rangeJson(d.measured) << ", \"fragment\": ";
    if (d.fragment)
        out << "{\"start\": " << d.fragment->start << ", \"end\": " << d.fragment->end << "}";
    else
        out << "null";
    // An empty circuit code, mode 0 and weighting 0 become JSON null.
    out << ", \"circuit\": " << (d.circuitCode.empty() ? std::string("null") : jsonString(d.circuitCode))
        << ", \"mode\": " << (d.mode == 0 ? std::string("null") : jsonString(modeName(d.mode)))
        << ", \"algorithm\": " << jsonString(d.settings.algorithm) << ", \"weighting\": "
        << (d.settings.weighting == 0 ? std::string("null") : jsonString(weightingName(d.settings.weighting)))
        << ", \"settings\": {";
    const auto settings = settingsOf(d);
    for (std::size_t k = 0; k < settings.size(); ++k)
        out << (k ? ", " : "") << '"' << kSettingKeys[k] << "\": " << jsonString(*settings[k].second);
    out << "}, \"parameters\": " << parametersJson(table) << ", " << statisticsJson(d) << "}\n";
}

int runInfo(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err)
{
    // "--dfr", the import flag and "--json" are bare flags. This command has no option that takes
    // a value.
    Args args(argv, {}, {"--dfr", kImportFlag, "--json"});
    if (args.positional().size() != 1) throw UsageError("info needs exactly one FILE");
    if (args.has("--dfr") && args.has(kImportFlag)) throw UsageError("--dfr and --import exclude each other");
    // --import bypasses project detection entirely. The file is taken to be a spectrum.
    if (args.has(kImportFlag)) {
        ImportedSpectrum imported = importSpectrumFile(args.positional().front());
        printImportNotes(err, imported);
        printSpectrum(out, "format", imported.format, imported.spectrum, args.has("--json"));
        return kExitOk;
    }
    // The dfr flag is passed on so that readInputFile reads the file as .dfr rather than trying to
    // tell a project from a data file.
    const InputFile file = readInputFile(args.positional().front(), args.has("--dfr"));
    if (!file.project) return printDataFile(out, err, file, args.has("--dfr"), args.has("--json"));
    // projectOrThrow turns a file recognised as a project but unreadable into an exception, which
    // leaves this function before anything is printed.
    const ProjectData project = projectOrThrow(file);
    // The table is taken from the replayed workspace rather than from the project data, so that
    // parameter names come from the circuit.
    const Workspace ws = restoredWorkspace(project);
    if (args.has("--json"))
        printProjectJson(out, project, ws.table);
    else
        printProject(out, project, ws.table);
    return kExitOk;
}

const bool registered = registerCommand(
    {"info", "show the layout, points and frequency range of a data file, or a project", kHelp, runInfo});

}  // namespace
}  // namespace quorv::cli
