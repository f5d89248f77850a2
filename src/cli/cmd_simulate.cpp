/*
 * Implements "simulate". prepareCircuit builds the circuit and its parameter table in a fresh
 * Workspace from the code and the user-defined element settings. Then either --list prints each
 * parameter row with its default value, or the --values items and the frequency settings are
 * stored and simulate(ws) produces the spectrum. Problems reported by simulate through
 * SimulationOutcome go to err with kExitFailure rather than being thrown.
 */
#include <ostream>
#include <string>
#include <vector>

#include "args.h"
#include "formula/user_element.h"
#include "command.h"
#include "simulation/simulation.h"
#include "files/data_writer.h"
#include "files/text_file.h"
#include "workspace/workspace.h"

namespace quorv::cli {
namespace {

const char* const kHelp =
    "Usage: quorv simulate --circuit CODE [--values v1,v2,...] [--from FMIN] [--to FMAX]\n"
    "                      [--points M] [--u-count K] [--rez FORMULA] [--imz FORMULA] [-o FILE]\n"
    "       quorv simulate --circuit CODE [--u-count K] --list\n\n"
    "Simulates the spectrum of an equivalent circuit at M logarithmically spaced\n"
    "frequencies and writes it in the spectrum-file layout (the point count, then\n"
    "one \"Z' -Z'' f\" line per point from the highest frequency down).\n\n"
    "  --circuit CODE   circuit code, e.g. \"R*0-P-1-1*1-R-2-2*2-W-1-3*\"\n"
    "  --values LIST    parameter values in table row order (see --list);\n"
    "                   without it the default values are used\n"
    "  --from FMIN      lowest frequency in Hz (default 0.001)\n"
    "  --to FMAX        highest frequency in Hz (default 100000)\n"
    "  --points M       number of points (default 101)\n"
    "  --u-count K      number of parameters of the user-defined element (default 1)\n"
    "  --rez FORMULA    ReZ formula of the user-defined element (default P1)\n"
    "  --imz FORMULA    -ImZ formula of the user-defined element (default 0)\n"
    "  --list           print the parameter rows and their default values\n"
    "  -o FILE          write to FILE instead of standard output (FILE is replaced\n"
    "                   only once it is completely written)\n\n"
    "Example:\n"
    "  quorv simulate --circuit \"R*0-C-1-1*\" --values 1e-5,100 --from 0.1 --to 10000 --points 41\n";

// The user-element settings are stored before the circuit is replayed and rebuilt, so the model is
// built with them.
void prepareCircuit(Workspace& ws, const Args& args)
{
    auto code = args.value("--circuit");
    if (!code) throw UsageError("--circuit is required");
    ws.settings.uCount = args.valueOr("--u-count", "1");
    ws.settings.reFormula = args.valueOr("--rez", "P1");
    ws.settings.negImFormula = args.valueOr("--imz", "0");
    ws.circuit.replay(*code);
    // Whether the circuit is usable is decided by circuitReady; the message reflects the
    // two-element requirement.
    if (!ws.circuitReady()) throw Error("A circuit of at least two elements is needed");
    rebuildCircuitModel(ws);
    // The rebuild falls back to one parameter for a bad count; the simulation
    // itself reports the count as typed.
    ws.settings.uCount = args.valueOr("--u-count", "1");
}

int runSimulate(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err)
{
    Args args(argv, {"--circuit", "--values", "--from", "--to", "--points", "--u-count", "--rez", "--imz", "-o"},
              {"--list"});
    // simulate reads no FILE, so any positional argument is a usage error.
    if (!args.positional().empty()) throw UsageError("unexpected argument " + args.positional().front());
    Workspace ws;
    prepareCircuit(ws, args);
    const ParameterTable& table = ws.table;
    if (args.has("--list")) {
        // Row 0 is not printed; rows from 1 on are the parameters. Each name cell is printed from
        // its fourth character on, followed by its default value.
        for (int r = 1; r < table.rowCount(); ++r)
            out << table.cell(r, 0).substr(3) << ' ' << table.cell(r, ParameterTable::kValueColumn) << '\n';
        return kExitOk;
    }
    if (auto values = args.value("--values")) {
        std::vector<std::string> items = splitList(*values);
        // The count must match exactly. For example, three values for a two-parameter table is a
        // usage error.
        if (items.size() != table.parameterCount())
            throw UsageError("--values needs " + std::to_string(table.parameterCount()) + " values, got " +
                             std::to_string(items.size()));
        for (size_t i = 0; i < items.size(); ++i)
            ws.table.setCell(static_cast<int>(i + 1), ParameterTable::kValueColumn, items[i]);
    }
    // The frequency range and point count are stored as text with the help's defaults. This
    // command leaves their checking to simulate.
    ws.settings.simulationFrom = args.valueOr("--from", "0.001");
    ws.settings.simulationTo = args.valueOr("--to", "100000");
    ws.settings.simulationPoints = args.valueOr("--points", "101");

    SimulationOutcome outcome = simulate(ws);
    // A message from simulate is reported first. A formula error is only reported when there is no
    // such message.
    if (outcome.message) {
        err << *outcome.message << '\n';
        return kExitFailure;
    }
    if (outcome.formulaError) {
        err << kFormulaErrorMessage << '\n';
        return kExitFailure;
    }
    const std::string text = *simulatedSpectrumText(outcome.spectrum);
    // With -o the text goes through writeTextFile; otherwise it is written straight to out.
    // emitResult is not used here.
    if (auto file = args.value("-o"))
        writeTextFile(*file, text);
    else
        out << text;
    return kExitOk;
}

// Added to the registry during static initialisation, like every subcommand.
const bool registered =
    registerCommand({"simulate", "simulate the spectrum of an equivalent circuit", kHelp, runSimulate});

}  // namespace
}  // namespace quorv::cli
