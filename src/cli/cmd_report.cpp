/*
 * Implements "report". It reads a project file, loads it into a fresh Workspace with applyProject,
 * and passes that workspace to createReport. Alongside it go the sections ticked through --with
 * and a ReportSources bundle. The circuit and Nyquist pictures are drawn only for the sections
 * that show them. The project's statistics lines are always copied into the sources. The report
 * goes to the -o file; standard output receives only a confirmation line.
 */
#include <ostream>
#include <string>
#include <vector>

#include "args.h"
#include "command.h"
#include "files/project_file.h"
#include "files/project_workspace.h"
#include "report/html_report.h"
#include "report/raster_circuit.h"
#include "report/raster_nyquist.h"
#include "workspace/workspace.h"

namespace quorv::cli {
namespace {

const char* const kHelp =
    "Usage: quorv report PROJECT -o REPORT.html [--with SECTIONS] [--data-file PATH]\n\n"
    "Writes the HTML report of a project file as \"Create Report\" does. The pictures of the\n"
    "equivalent circuit and of the Nyquist plot are drawn without a display and saved as\n"
    "JPEG files in the folder REPORThtmlFiles beside the report.\n\n"
    "  -o REPORT.html     the report file (replaced when it exists)\n"
    "  --with SECTIONS    comma-separated sections, the report dialog's tick boxes (default none):\n"
    "                       file-name   \"File Name\"\n"
    "                       circuit     \"Equivalent Circuit\"\n"
    "                       spectrum    \"Impedance Spectrum\"\n"
    "                       parameters  \"Parameters\"\n"
    "                       statistics  \"Statistics of the Model\"\n"
    "                       algorithm   \"Algorithm\"\n"
    "                       iterations  \"Number of Iterations\"\n"
    "                       function    \"Optimisation Function\"\n"
    "                       all         every section\n"
    "  --data-file PATH   the data file named in the title (default: PROJECT)\n\n"
    "Example:\n"
    "  quorv report fit.qvp -o fit.html --with all\n";

// Sets the ReportOptions flags named by one --with item. "all" matches every entry of kBoxes and
// sets every flag.
void tick(ReportOptions& options, const std::string& section)
{
    struct Box {
        const char* name;
        // A pointer to a bool member of ReportOptions. One table can then map each section name to
        // the field that options.*box.flag sets.
        bool ReportOptions::*flag;
    };
    static const Box kBoxes[] = {
        {"file-name", &ReportOptions::fileName},       {"circuit", &ReportOptions::circuitPicture},
        {"spectrum", &ReportOptions::spectrumPicture}, {"parameters", &ReportOptions::parameters},
        {"statistics", &ReportOptions::statistics},    {"algorithm", &ReportOptions::algorithm},
        {"iterations", &ReportOptions::iterations},    {"function", &ReportOptions::optimisationFunction},
    };
    bool known = false;
    // The loop does not stop at the first match, so "all" sets every flag in one pass. A single
    // distinct name sets exactly one flag.
    for (const Box& box : kBoxes)
        if (section == "all" || section == box.name) {
            options.*box.flag = true;
            known = true;
        }
    // Any item not in the table, including a misspelling of "all", is a usage error.
    if (!known) throw UsageError("unknown section \"" + section + "\" in --with");
}

int runReport(const std::vector<std::string>& raw, std::ostream& out, std::ostream&)
{
    Args args(raw, {"-o", "--with", "--data-file"}, {});
    // Exactly one positional argument is allowed. For example, naming two project files is a usage
    // error.
    if (args.positional().size() != 1) throw UsageError("report needs one PROJECT file");
    const auto target = args.value("-o");
    // An empty -o value is rejected as well as a missing one.
    if (!target || target->empty()) throw UsageError("-o REPORT.html is required");
    ReportOptions options;
    // Every --with item is checked before the project file is read, so an unknown section stops
    // the command without touching the file.
    for (const std::string& section : splitList(args.valueOr("--with", ""))) tick(options, section);

    const std::string& project = args.positional().front();
    ProjectReadResult read = readProjectFile(project);
    // The reader's failure text is appended to the "Invalid data file: " prefix.
    if (!read.ok) throw Error("Invalid data file: " + read.failure);
    Workspace ws;
    applyProject(ws, read.data);

    ReportSources sources;
    // Without --data-file, the title names the project path itself.
    sources.dataFile = args.valueOr("--data-file", project);
    sources.statisticsLines.assign(read.data.statisticsLines.begin(), read.data.statisticsLines.end());
    // When a picture's section is not ticked, its field in sources keeps its default and nothing
    // is drawn.
    if (options.circuitPicture) sources.circuit = drawCircuitPicture(ws.circuit.board());
    if (options.spectrumPicture) sources.spectrum = drawNyquistPicture(ws);
    createReport(*target, ws, options, sources);
    // Only this confirmation goes to out; the report itself has already been written to *target.
    out << kReportCreatedMessage << '\n';
    return kExitOk;
}

const bool registered = registerCommand({"report", "write the HTML report of a project file", kHelp, runReport});

}  // namespace
}  // namespace quorv::cli
