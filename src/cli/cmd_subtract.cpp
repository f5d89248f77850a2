/*
 * Implements "subtract". After checking that exactly one of --element or --circuit is given and
 * that --values is present, it loads the spectrum and removes the part in series or in parallel. A
 * single element goes through subtractElement, with its values read by readSubtractionValues. An
 * assembled circuit is built in a temporary Workspace whose result column receives the values. The
 * spectrum is moved into that workspace for subtractCircuit and then moved back. Either way the
 * changed spectrum is written in the spectrum-file layout.
 */
#include <ostream>
#include <string>
#include <vector>

#include "analyses/circuit_subtraction.h"
#include "analyses/element_subtraction.h"
#include "analysis_support.h"
#include "args.h"
#include "command.h"
#include "files/data_writer.h"
#include "workspace/workspace.h"

namespace quorv::cli {
namespace {

const char* const kHelp =
    "Usage: quorv subtract FILE --element E --values V[,V] [--parallel] [-o OUT]\n"
    "       quorv subtract FILE --circuit CODE --values V1,V2,... [--parallel]\n"
    "                      [--u-count K] [--rez FORMULA] [--imz FORMULA] [-o OUT]\n\n"
    "Subtracts one element, or an assembled equivalent circuit, from the spectrum in\n"
    "FILE (any data layout), assuming a series connection (impedances subtract) or,\n"
    "with --parallel, a parallel one (admittances subtract). Writes the result in\n"
    "the spectrum-file layout (the point count, then \"Z' -Z'' f\" per point, CR LF).\n\n"
    "  --element E     R, C, L, W, CPE, Ws, Wo or G, with its values in this order:\n"
    "                  R: R,Ohm   C: C,F   L: L,H   W: Aw   CPE: P,n\n"
    "                  Ws: Wsr,Wsc   Wo: Wor,Woc   G: Yg,Kg\n"
    "  --circuit CODE  circuit code, e.g. \"R*0-C-2-1*\"; --values then gives the\n"
    "                  parameters in table row order (see \"quorv simulate --list\")\n"
    "  --values LIST   the values, comma-separated\n"
    "  --parallel      subtract in parallel instead of in series\n"
    "  --u-count K, --rez FORMULA, --imz FORMULA\n"
    "                  the user-defined element, as for \"quorv simulate\"\n"
    "  -o OUT          write to OUT instead of standard output\n\n"
    "Where the part cannot be subtracted (an infinite impedance in series, a zero\n"
    "impedance in parallel, for instance C = 0 in series or R = 0 in parallel) the\n"
    "command names the frequency and writes nothing. A point of 0 Ohm stays 0 in\n"
    "parallel.\n\n"
    "Examples:\n"
    "  quorv subtract measurement.txt --element R --values 12.5 -o without_rs.txt\n"
    "  quorv subtract measurement.txt --element CPE --values 2e-5,0.9 --parallel\n"
    "  quorv subtract measurement.txt --circuit \"R*0-C-2-1*\" --values 1e-5,100\n";

// Only called when --element is present (runSubtract checks this), so the dereference of its value
// has something to read.
void subtractOneElement(MeasuredSpectrum& spectrum, const Args& args, Connection connection)
{
    const std::string name = *args.value("--element");
    const auto element = subtractableElementFromName(name);
    if (!element) throw UsageError("unknown element \"" + name + "\" (R, C, L, W, CPE, Ws, Wo or G)");
    const auto& spec = subtractableElementSpec(*element);
    const std::vector<std::string> items = splitList(args.valueOr("--values", ""));
    // The count comes from the element's spec. For example, "--element CPE --values 2e-5" gives
    // one item where two are needed, which is a usage error.
    if (items.size() != spec.valueCount)
        throw UsageError("--values needs " + std::to_string(spec.valueCount) + " value(s) for " + name);
    // The element is resolved from its name and its values are read before subtraction starts, so
    // a bad name or count leaves the spectrum unchanged.
    subtractElement(spectrum, *element, readSubtractionValues(*element, items), connection);
}

// Builds the circuit the same way simulate does, then fills it with the given values so
// subtractCircuit can compute its impedance.
void subtractAssembledCircuit(MeasuredSpectrum& spectrum, const Args& args, Connection connection)
{
    Workspace ws;
    ws.settings.uCount = args.valueOr("--u-count", "1");
    ws.settings.reFormula = args.valueOr("--rez", "P1");
    ws.settings.negImFormula = args.valueOr("--imz", "0");
    ws.circuit.replay(*args.value("--circuit"));
    if (!ws.circuitReady()) throw Error("A circuit of at least two elements is needed");
    // The workspace is switched to fitting mode and the table to its fitting layout before the
    // rebuild. The values therefore go to kResultColumn, not to the value column simulate fills.
    ws.mode = WorkMode::Fitting;
    ws.table.toFitting();
    rebuildCircuitModel(ws);
    const std::vector<std::string> items = splitList(args.valueOr("--values", ""));
    // The count must equal the table's parameter count, as in simulate --values.
    if (items.size() != ws.table.parameterCount())
        throw UsageError("--values needs " + std::to_string(ws.table.parameterCount()) + " values, got " +
                         std::to_string(items.size()));
    for (size_t i = 0; i < items.size(); ++i)
        ws.table.setCell(static_cast<int>(i + 1), ParameterTable::kResultColumn, items[i]);
    // subtractCircuit works on the workspace, so the spectrum is moved in and back out. Should
    // subtractCircuit throw, the caller's spectrum is left moved-from. That does no harm here,
    // because runSubtract then writes nothing.
    ws.measured = std::move(spectrum);
    subtractCircuit(ws, connection);
    spectrum = std::move(ws.measured);
}

int runSubtract(const std::vector<std::string>& argv, std::ostream& out, std::ostream&)
{
    Args args(argv, {"--element", "--circuit", "--values", "--u-count", "--rez", "--imz", "-o"}, {"--parallel"});
    // Comparing the two has() results rejects both options being given and neither being given.
    if (args.has("--element") == args.has("--circuit")) throw UsageError("give either --element or --circuit");
    // --values is required in both modes and is checked before the file is loaded.
    if (!args.has("--values")) throw UsageError("--values is required");
    MeasuredSpectrum spectrum = loadAnalysisInput(args, "subtract");
    // Subtraction is in series unless --parallel is given.
    const Connection connection = args.has("--parallel") ? Connection::Parallel : Connection::Series;
    if (args.has("--element"))
        subtractOneElement(spectrum, args, connection);
    else
        subtractAssembledCircuit(spectrum, args, connection);
    emitResult(args, out, measuredSpectrumText(spectrum));
    return kExitOk;
}

const bool registered =
    registerCommand({"subtract", "subtract an element or a circuit from a spectrum", kHelp, runSubtract});

}  // namespace
}  // namespace quorv::cli
