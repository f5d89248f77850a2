#include <cmath>
#include <cstdio>
#include <fstream>
#include <iomanip>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "args.h"
#include "command.h"
#include "fit_options.h"
#include "files/data_reader.h"
#include "files/data_writer.h"
#include "fitting/fit_driver.h"
#include "spectrum_input.h"
#include "text/json_text.h"
#include "workspace/workspace.h"

namespace quorv::cli {
namespace {

const char* const kHelp =
    "Usage: quorv fit DATAFILE --circuit CODE [--algorithm NAME]\n"
    "                 [--weighting unweighted|amplitude|parametric]\n"
    "                 [--init v,...] [--upper v,...] [--lower v,...] [--fix i,j,...]\n"
    "                 [--u-count K] [--rez FORMULA] [--imz FORMULA] [--seed N]\n"
    "                 [--max-iterations N] [--json] [-o FITTED] [--import]\n\n"
    "Fits the parameters of an equivalent circuit to the spectrum in DATAFILE (any data\n"
    "layout \"Open Data File\" reads) as \"Fit Model\" does, and prints the parameter table\n"
    "(\"Result/In.Val.\" and \"Error %\") and the statistics box.\n\n"
    "  --circuit CODE     circuit code, e.g. \"R*0-P-1-1*1-R-2-2*2-W-1-3*\"\n"
    "  --algorithm NAME   LevMarq (default), NM Simp, Powell, Newton, PAM or LBFG\n"
    "  --weighting MODE   amplitude (default), unweighted or parametric\n"
    "  --init LIST        initial values in table row order (default: the catalogue's)\n"
    "  --upper LIST       upper limits (default: the catalogue's)\n"
    "  --lower LIST       lower limits (default: the catalogue's)\n"
    "  --fix LIST         1-based rows to fix at their initial value, as the Fix box does\n"
    "  --u-count K        number of parameters of the user-defined element (default 1)\n"
    "  --rez FORMULA      ReZ formula of the user-defined element (default P1)\n"
    "  --imz FORMULA      -ImZ formula of the user-defined element (default 0)\n"
    "  --seed N           seed of the random start of the simplex-based algorithms\n"
    "  --max-iterations N iteration limit of \"NM Simp\" (default 10000) or \"Powell\" (300)\n"
    "  --json             print one JSON object instead of the table\n"
    "  -o FITTED          write the fitted spectrum as \"Save Fitted Spectrum\" does\n"
    "  --import           read DATAFILE through the instrument importers (see \"quorv import --help\")\n\n"
    "Example:\n"
    "  quorv fit examples/randles_cpe_warburg.txt --circuit \"R*0-P-1-1*1-R-2-2*2-W-1-3*\" \\\n"
    "            --init 10,100,100,1e-5,0.8\n";

void prepare(Workspace& ws, const Args& args, std::ostream& err) {
    if (args.positional().size() != 1) throw UsageError("fit needs one DATAFILE");
    applyFitSetupOrUsage(ws, fitSetupFromArgs(args));
    ws.measured = readSpectrumArgument(args, args.positional().front(), err);
}

std::string label(const ParameterTable& table, int row) {
    const std::string& text = table.cell(row, ParameterTable::kParameterColumn);
    return text.substr(text.find_first_not_of(' ') == std::string::npos ? text.size() : text.find_first_not_of(' '));
}

void printTable(std::ostream& out, const Workspace& ws, const FitRecord& record) {
    const ParameterTable& table = ws.table;
    out << std::left << std::setw(12) << "Parameter" << std::setw(16) << "Result/In.Val." << "Error %\n";
    for (int r = 1; r <= static_cast<int>(table.parameterCount()); ++r)
        out << std::setw(12) << label(table, r) << std::setw(16) << table.cell(r, ParameterTable::kResultColumn)
            << table.cell(r, ParameterTable::kErrorColumn) << '\n';
    out << '\n';
    for (const std::string& line : record.statisticsLines) out << line << '\n';
    if (record.warning) out << kDeviationWarningLabel << ' ' << kDeviationWarningText << '\n';
}

// JSON has no NaN or infinity: such a value is null.
std::string jsonNumber(double v) {
    if (!std::isfinite(v)) return "null";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

void printJson(std::ostream& out, const Workspace& ws, const FitRecord& record) {
    out << "{\"algorithm\": " << jsonString(record.algorithm)
        << ", \"weighting\": " << jsonString(weightingName(static_cast<int>(record.weighting)))
        << ", \"parameters\": [";
    for (size_t i = 0; i < record.result.size(); ++i) {
        const int row = static_cast<int>(i + 1);
        out << (i ? ", " : "") << "{\"name\": " << jsonString(label(ws.table, row))
            << ", \"value\": " << jsonNumber(record.result[i])
            << ", \"error\": " << jsonString(ws.table.cell(row, ParameterTable::kErrorColumn)) << '}';
    }
    const FitStatistics& s = record.statistics;
    out << "], \"statistics\": {\"complex\": " << jsonNumber(s.complex) << ", \"imaginary\": " << jsonNumber(s.imaginary)
        << ", \"real\": " << jsonNumber(s.real) << ", \"parametric\": " << jsonNumber(s.parametric)
        << ", \"amplitude\": " << jsonNumber(s.amplitude) << "}, \"iterations\": "
        << (record.minimiser.iterationReport.empty() ? "null" : jsonString(record.minimiser.iterationReport))
        << ", \"warning\": " << (record.warning ? "true" : "false") << "}\n";
}

void writeFitted(const std::string& path, const Workspace& ws) {
    std::ofstream stream(path, std::ios::binary);
    if (!stream) throw Error("Cannot write " + path);
    stream << fittedSpectrumText(ws.fitted, ws.measured);
    if (!stream.flush()) throw Error("Cannot write " + path);
}

int runFit(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err) {
    std::set<std::string> options = fitSetupOptions();
    options.insert("-o");
    Args args(argv, options, {"--json", kImportFlag});
    Workspace ws;
    prepare(ws, args, err);

    FitDriverOptions driverOptions;
    driverOptions.seed = seedFromArgs(args);
    // Messages that do not end the fit ("Limits error", "Fitting is stopped by user") are
    // notes on standard error; the one that ends it makes the exit code 1.
    FitControl control(nullptr, nullptr, [&err](const std::string& text) { err << text << '\n'; });
    FitRecord record;
    const FitOutcome outcome = FitDriver(ws, control, record, driverOptions).fitModel();
    if (outcome.end != FitEnd::Completed) return kExitFailure;

    if (args.has("--json")) printJson(out, ws, record);
    else printTable(out, ws, record);
    if (auto file = args.value("-o")) writeFitted(*file, ws);
    return kExitOk;
}

const bool registered = registerCommand({"fit", "fit an equivalent circuit to a measured spectrum", kHelp, runFit});

}  // namespace
}  // namespace quorv::cli
