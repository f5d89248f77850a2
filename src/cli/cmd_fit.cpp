/*
 * Implements the fit command for two kinds of input. A data file is fitted with settings taken
 * only from the options. A project file first has its workspace restored as the window restores
 * it, and then the options override it. Both paths fill one Workspace and hand it to FitDriver.
 * Its FitRecord is printed as a text table or a JSON object and, with -o, written as a fitted
 * spectrum or an updated project. A fit that does not complete returns exit code 1 and produces
 * neither output.
 */
#include <iomanip>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "analyses/fragment.h"
#include "args.h"
#include "command.h"
#include "files/data_writer.h"
#include "files/project_file.h"
#include "files/project_workspace.h"
#include "files/text_file.h"
#include "fit_options.h"
#include "fitting/fit_driver.h"
#include "fitting/fit_setup.h"
#include "fitting/minimiser.h"
#include "input_file.h"
#include "iteration_report.h"
#include "data_file_input.h"
#include "text/json_text.h"
#include "text/number_format.h"
#include "workspace/workspace.h"

namespace quorv::cli {
namespace {

// The algorithm and weighting names and the defaults come from their tables.
std::string fitHelp()
{
    // The help is assembled from the algorithm, weighting and iteration-limit tables and the
    // default settings, so the listed choices and defaults are the ones the code uses.
    const WorkspaceSettings& defaults = kDefaultSettings;
    return "Usage: quorv fit DATAFILE --circuit CODE [--algorithm NAME]\n"
           "                 [--weighting " +
           weightingAlternatives() +
           "]\n"
           "                 [--init v,...] [--upper v,...] [--lower v,...] [--fix i,j,...]\n"
           "                 [--u-count K] [--rez FORMULA] [--imz FORMULA] [--seed N]\n"
           "                 [--max-iterations N] [--json] [-o FITTED] [--import]\n"
           "       quorv fit PROJECT [the options above but --circuit and --u-count] [-o PROJECT]\n\n"
           "Fits the parameters of an equivalent circuit to the spectrum in DATAFILE (any data\n"
           "layout \"Open Data File\" reads) as \"Fit Model\" does, and prints the parameter table\n"
           "(\"Result/In.Val.\" and \"Error %\") and the statistics box.\n\n"
           "A PROJECT file (.qvp) is fitted as the window fits it after \"Open Project\": its\n"
           "measured spectrum (the fragment, when its last fit was made on one), its circuit,\n"
           "its parameter table (limits, initial values, fixed rows), algorithm, weighting and\n"
           "iteration settings; the options given override them. A project saved in\n"
           "Simulation mode starts from its \"Values\" within the catalogue's limits. With -o\n"
           "the updated project is written: the new table, fitted spectrum and statistics.\n\n" +
           kProjectRecognitionHelp +
           "\n"
           "  --circuit CODE     circuit code, e.g. \"R*0-P-1-1*1-R-2-2*2-W-1-3*\"\n"
           "  --algorithm NAME   " +
           algorithmChoices() +
           "\n"
           "  --weighting MODE   " +
           weightingChoices() +
           "\n"
           "  --init LIST        initial values in table row order (default: the catalogue's)\n"
           "  --upper LIST       upper limits (default: the catalogue's)\n"
           "  --lower LIST       lower limits (default: the catalogue's)\n"
           "  --fix LIST         1-based rows to fix at their initial value, as the Fix box does\n"
           "  --u-count K        number of parameters of the user-defined element (default " +
           defaults.uCount +
           ")\n"
           "  --rez FORMULA      ReZ formula of the user-defined element (default " +
           defaults.reFormula +
           ")\n"
           "  --imz FORMULA      -ImZ formula of the user-defined element (default " +
           defaults.negImFormula +
           ")\n"
           "  --seed N           seed of the random numbers some algorithms draw (see below)\n"
           "  --max-iterations N iteration limit of " +
           iterationLimitChoices() +
           "\n"
           "  --json             print one JSON object instead of the table\n"
           "  -o FILE            write the fitted spectrum as \"Save Fitted Spectrum\" does, or\n"
           "                     for a PROJECT the updated project; FILE is replaced only once\n"
           "                     it is completely written\n"
           "  --import           read DATAFILE through the instrument importers (see \"quorv import --help\")\n\n"
           "Random numbers: \"NM Simp\" (the simplex) starts from random points within the\n"
           "limits; \"Powell\" and \"Newton\" end with a simplex polish in a small box around\n"
           "the point they reached, which starts from random points too; \"PAM\" (the\n"
           "principal-axis method) takes random steps to leave narrow valleys. Without --seed\n"
           "the numbers come from the clock, so two runs of these four can end at slightly\n"
           "different results and counts; --seed N makes them repeatable. \"LevMarq\" and\n"
           "\"LBFG\" draw no random numbers.\n\n"
           "JSON: {\"algorithm\", \"weighting\", \"parameters\": [{\"name\", \"value\", \"error\"}],\n"
           "\"statistics\": {\"complex\", \"imaginary\", \"real\", \"parametric\", \"amplitude\"},\n"
           "\"iterations\": the count as a number (for \"Newton\" the sum of \"sweeps\" and\n"
           "\"newton_steps\", which are given too), \"iteration_report\": the statistics box's\n"
           "line (both null for \"LBFG\", which reports none), \"warning\", and the fit's\n"
           "uncertainty at the fitted point per table row: \"std_error\", \"ci95\" ([low, high],\n"
           "Student's t), \"covariance\" and \"correlation\" (null for fixed rows and for\n"
           "parameters the data do not determine), \"chi2\", \"reduced_chi2\", \"aic\", \"bic\"}.\n\n"
           "Examples:\n"
           "  quorv fit examples/randles_cpe_warburg.txt --circuit \"R*0-P-1-1*1-R-2-2*2-W-1-3*\" \\\n"
           "            --init 10,100,100,1e-5,0.8\n"
           "  quorv fit project.qvp --seed 7 -o project.qvp\n";
}

// Computed once during static initialisation, before any command runs.
const std::string kHelp = fitHelp();

// A data file read once (file), or with --import through the importers.
void prepareDataFit(Workspace& ws, const Args& args, const std::optional<InputFile>& file, std::ostream& err)
{
    // Options are applied before the spectrum is loaded. Without a pre-read file, which is the
    // --import case, the path is read through readSpectrumArgument, and its notes go to err.
    applyFitSetupOrUsage(ws, fitSetupFromArgs(args));
    ws.measured = file ? spectrumOrThrow(*file) : readSpectrumArgument(args, args.positional().front(), err);
}

// The fragment of the project's last fit becomes the working spectrum again, as the
// window restores it on "Open Project".
void restoreFragment(Workspace& ws, const ProjectData& project)
{
    // A project without a recorded fragment keeps the whole measured spectrum as the working
    // spectrum.
    if (!project.fragment) return;
    FragmentSelection selection;
    // The selection is opened on the workspace and moved to the saved bounds, the lower before the
    // upper; the bounds are then also stored in the workspace fields.
    selection.start(ws);
    selection.moveLower(ws, project.fragment->start);
    selection.moveUpper(ws, project.fragment->end);
    ws.fragmentLow = project.fragment->start;
    ws.fragmentHigh = project.fragment->end;
}

// A project saved in Simulation mode, switched to Fitting as the window switches: its
// "Values" become the initial values, the limits are the catalogue's.
void switchToFitting(Workspace& ws)
{
    std::vector<std::string> values;
    // Table rows count from 1. The Value column is taken as text, so the values are carried over
    // exactly as shown.
    for (int r = 1; r <= static_cast<int>(ws.table.parameterCount()); ++r)
        values.push_back(ws.table.cell(r, ParameterTable::kValueColumn));
    // The values are captured before toFitting and rebuildCircuitModel change the table, and put
    // back only after both. This way the rebuilt table starts from the simulation values.
    ws.table.setSavedInitialValues(std::move(values));
    ws.mode = WorkMode::Fitting;
    ws.table.toFitting();
    rebuildCircuitModel(ws);
    ws.table.restoreSavedInitialValues();
}

void prepareProjectFit(Workspace& ws, const Args& args, const ProjectData& project, std::ostream& err)
{
    // Order matters: the project is applied, its fragment restored and its mode switched first.
    // The command-line overrides therefore come last and take precedence over the project's own
    // settings.
    applyProject(ws, project);
    restoreFragment(ws, project);
    if (ws.mode != WorkMode::Fitting) switchToFitting(ws);
    applyProjectOverrides(ws, args);
    // An unknown algorithm name is not an error: the fit still goes ahead, and the note explains
    // why the result equals the initial values.
    if (!findMinimiser(ws.settings.algorithm))
        err << "note: the project's algorithm \"" << ws.settings.algorithm << "\" is none of " << algorithmNames()
            << "; no minimiser runs and the initial values stand as the result\n";
}

// The position of table row i (0-based) among the free, determined parameters of the
// uncertainty estimate, or none (a fixed row, or one the data do not determine).
std::optional<size_t> determinedIndex(const FitUncertainty& u, size_t row)
{
    // This is a linear search over the estimate's rows. With rows {0, 2} and determined {true,
    // false}, row 0 gives 0. Row 2 gives none because it is undetermined, and row 1 gives none
    // because it is absent, that is, fixed.
    for (size_t k = 0; k < u.rows.size(); ++k)
        if (u.rows[k] == row) return u.determined[k] ? std::optional<size_t>(k) : std::nullopt;
    return std::nullopt;
}

void printTable(std::ostream& out, const Workspace& ws, const FitRecord& record)
{
    const ParameterTable& table = ws.table;
    const FitUncertainty& u = record.uncertainty;
    // The columns are left-aligned at widths 12, 16, 10 and 14, with the interval unpadded at the
    // end of the line.
    out << std::left << std::setw(12) << "Parameter" << std::setw(16) << "Result/In.Val." << std::setw(10) << "Error %"
        << std::setw(14) << "Std. error"
        << "95 % interval\n";
    for (int r = 1; r <= static_cast<int>(table.parameterCount()); ++r) {
        out << std::setw(12) << table.parameterName(r) << std::setw(16) << table.cell(r, ParameterTable::kResultColumn);
        const std::optional<size_t> k = determinedIndex(u, static_cast<size_t>(r - 1));
        // Table rows count from 1, result indices from 0.
        const double value = record.result[static_cast<size_t>(r - 1)];
        if (!k) {
            // A fixed or undetermined row ends with its error column, without trailing blanks.
            out << table.cell(r, ParameterTable::kErrorColumn) << '\n';
            continue;
        }
        out << std::setw(10) << table.cell(r, ParameterTable::kErrorColumn) << std::setw(14)
            << formatShort(u.standardError[*k]) << formatShort(value - u.interval95[*k]) << " ... "
            << formatShort(value + u.interval95[*k]);
        out << '\n';
    }
    out << '\n';
    for (const std::string& line : record.statisticsLines) out << line << '\n';
    // The deviation warning line appears only when the record carries the warning.
    if (record.warning) out << kDeviationWarningLabel << ' ' << kDeviationWarningText << '\n';
}

std::string numberOrNull(const std::optional<double>& v) { return v ? jsonNumber(*v) : "null"; }

// Standard errors, 95 % intervals, covariance and correlation per table row (null for
// fixed rows and for parameters the data do not determine), chi2, reduced chi2, AIC, BIC.
std::string uncertaintyMembers(const FitRecord& record)
{
    const FitUncertainty& u = record.uncertainty;
    const size_t rows = record.result.size();
    std::vector<std::optional<size_t>> index(rows);
    for (size_t i = 0; i < rows; ++i) index[i] = determinedIndex(u, i);
    // list builds a JSON array with one entry per table row, with null where the row has no
    // determined index. item receives both the index into the uncertainty vectors and the table
    // row.
    auto list = [&](auto item) {
        std::string text = "[";
        for (size_t i = 0; i < rows; ++i)
            text += (i ? ", " : "") + (index[i] ? item(*index[i], i) : std::string("null"));
        return text + "]";
    };
    auto matrix = [&](const std::vector<double>& m) {
        return list([&](size_t p, size_t) {
            // The matrices are row-major over u.rows. Example: three table rows, row 1 fixed,
            // u.rows {0, 2}; the entry for table rows 0 and 2 is m[0 * 2 + 1]. Fixed and
            // undetermined rows become null rows and null columns.
            return list([&](size_t q, size_t) { return jsonNumber(m[p * u.rows.size() + q]); });
        });
    };
    std::string text = "\"std_error\": " + list([&](size_t k, size_t) { return jsonNumber(u.standardError[k]); });
    text += ", \"ci95\": " + list([&](size_t k, size_t i) {
                return "[" + jsonNumber(record.result[i] - u.interval95[k]) + ", " +
                       jsonNumber(record.result[i] + u.interval95[k]) + "]";
            });
    text += ", \"covariance\": " + matrix(u.covariance) + ", \"correlation\": " + matrix(u.correlation);
    // Measures that may be absent become null; chi2 is always written.
    text += ", \"chi2\": " + jsonNumber(u.chi2) + ", \"reduced_chi2\": " + numberOrNull(u.reducedChi2) +
            ", \"aic\": " + numberOrNull(u.aic) + ", \"bic\": " + numberOrNull(u.bic);
    // The note key appears only when the estimate left an explanation.
    if (!u.note.empty()) text += ", \"uncertainty_note\": " + jsonString(u.note);
    return text;
}

void printJson(std::ostream& out, const Workspace& ws, const FitRecord& record)
{
    out << "{\"algorithm\": " << jsonString(record.algorithm)
        << ", \"weighting\": " << jsonString(weightingName(static_cast<int>(record.weighting)))
        << ", \"parameters\": [";
    for (size_t i = 0; i < record.result.size(); ++i) {
        const int row = static_cast<int>(i + 1);
        out << (i ? ", " : "") << "{\"name\": " << jsonString(ws.table.parameterName(row))
            << ", \"value\": " << jsonNumber(record.result[i])
            << ", \"error\": " << jsonString(ws.table.cell(row, ParameterTable::kErrorColumn)) << '}';
    }
    out << "], \"statistics\": " << statisticsJsonObject(record.statistics) << ", "
        << iterationMembers(record.minimiser.iterationReport)
        << ", \"warning\": " << (record.warning ? "true" : "false") << ", " << uncertaintyMembers(record) << "}\n";
}

// "Save Project" after the fit: the project's own settings with the new table, fitted
// spectrum and statistics box.
std::string updatedProjectText(const Workspace& ws, const FitRecord& record)
{
    ProjectData updated = projectFromWorkspace(ws);
    // The project keeps its number of statistics slots. Each slot takes the record's line of the
    // same index, and slots beyond the record's lines are blanked, so no line from an earlier fit
    // survives.
    for (size_t i = 0; i < updated.statisticsLines.size(); ++i)
        updated.statisticsLines[i] = i < record.statisticsLines.size() ? record.statisticsLines[i] : std::string();
    return writeProjectText(updated);
}

int runFit(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err)
{
    std::set<std::string> optionNames = fitSetupOptions();
    optionNames.insert("-o");
    Args args(argv, optionNames, {"--json", kImportFlag});
    if (args.positional().size() != 1) throw UsageError("fit needs one DATAFILE or PROJECT");
    std::optional<InputFile> file;
    // With --import no file is read here, so the argument is never recognised as a project and
    // takes the data path.
    if (!args.has(kImportFlag)) file = readInputFile(args.positional().front());
    Workspace ws;
    FitDriverOptions options;
    std::optional<ProjectData> project;
    if (file && file->project) {
        project = projectOrThrow(*file);
        prepareProjectFit(ws, args, *project, err);
    } else {
        prepareDataFit(ws, args, file, err);
    }
    // The seed is set for both paths, after the workspace has been prepared.
    options.seed = seedFromArgs(args);
    // Messages that do not end the fit ("Limits error", "Fitting is stopped by user") are
    // notes on standard error; the one that ends it makes the exit code 1.
    FitControl control(nullptr, nullptr, [&err](const std::string& text) { err << text << '\n'; });
    FitRecord record;
    const FitOutcome outcome = FitDriver(ws, control, record, options).fitModel();
    // Any other ending has already been reported through the message callback; returning here
    // prints no table and writes no -o file.
    if (outcome.end != FitEnd::Completed) return kExitFailure;

    if (args.has("--json"))
        printJson(out, ws, record);
    else
        printTable(out, ws, record);
    if (auto target = args.value("-o"))
        writeTextFile(*target, project ? updatedProjectText(ws, record) : fittedSpectrumText(ws.fitted, ws.measured));
    return kExitOk;
}

// The registration runs during static initialisation; the constant only keeps its result.
const bool registered =
    registerCommand({"fit", "fit an equivalent circuit to a measured spectrum or a project", kHelp, runFit});

}  // namespace
}  // namespace quorv::cli
