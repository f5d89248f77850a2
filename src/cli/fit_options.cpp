/*
 * Turns the options shared by fit and batch into either a FitSetup for a new circuit or overrides
 * on a Workspace loaded from a project. readSettingOptions and readTableColumns serve both paths.
 * The help texts are built from the minimiser and weighting tables, so the choices they list
 * follow those tables. FitSetupError from the fitting layer is rethrown as UsageError, so it is
 * reported as a command-line mistake.
 */
#include "fit_options.h"

#include "fitting/minimiser.h"
#include "fitting/weighting.h"
#include "text/number_parse.h"

namespace quorv::cli {

const std::set<std::string>& fitSetupOptions()
{
    // A function-local static: built on the first call, and the returned reference stays valid
    // afterwards.
    static const std::set<std::string> kOptions = {"--circuit", "--algorithm", "--weighting", "--init",
                                                   "--upper",   "--lower",     "--fix",       "--u-count",
                                                   "--rez",     "--imz",       "--seed",      "--max-iterations"};
    return kOptions;
}

namespace {

// "a (default), b, c or d": the default first, then the others in their order.
std::string choicesText(const std::vector<std::string>& items, const std::string& chosen)
{
    // Worked example: items {a, b, c, d} with chosen b leave others {a, c, d}. The loop appends ",
    // a", ", c" and " or d", giving "b (default), a, c or d". If chosen is the only item, just "b
    // (default)" is returned.
    std::vector<std::string> others;
    for (const std::string& item : items)
        if (item != chosen) others.push_back(item);
    std::string text = chosen + " (default)";
    for (std::size_t i = 0; i < others.size(); ++i) text += (i + 1 == others.size() ? " or " : ", ") + others[i];
    return text;
}

std::vector<std::string> commandLineWeightings()
{
    std::vector<std::string> names;
    // Entries whose onCommandLine is false, such as one that needs point weights, are skipped.
    for (const WeightingEntry& entry : kWeightingTable)
        if (entry.onCommandLine) names.emplace_back(entry.name);
    return names;
}

int weightingOrUsage(const std::string& name)
{
    auto mode = weightingFromName(name);
    // Names are checked against the weighting table through weightingFromName. The message lists
    // weightingNames() as the valid choices.
    if (!mode) throw UsageError("--weighting must be one of " + weightingNames() + ", not " + name);
    return *mode;
}

// The options that override settings of the window: --algorithm (checked where the
// settings are applied), --weighting, --rez, --imz and --max-iterations, which sets
// the limit of whichever algorithm runs.
void readSettingOptions(const Args& args, WorkspaceSettings& settings)
{
    if (auto algorithm = args.value("--algorithm")) settings.algorithm = *algorithm;
    if (auto weighting = args.value("--weighting")) settings.weighting = weightingOrUsage(*weighting);
    if (auto formula = args.value("--rez")) settings.reFormula = *formula;
    if (auto formula = args.value("--imz")) settings.negImFormula = *formula;
    if (auto limit = args.value("--max-iterations")) {
        // Both limit fields get the same text, so the limit applies to whichever algorithm runs.
        settings.maxIterations = *limit;
        settings.maxIterationsPowell = *limit;
    }
}

void readTableColumns(const Args& args, FitSetup& setup)
{
    // Each option is split on its own. An option that is absent yields whatever splitList returns
    // for empty text.
    setup.initial = splitList(args.valueOr("--init", ""));
    setup.upper = splitList(args.valueOr("--upper", ""));
    setup.lower = splitList(args.valueOr("--lower", ""));
    setup.fixedRows = splitList(args.valueOr("--fix", ""));
}

}  // namespace

std::string algorithmChoices()
{
    std::vector<std::string> names;
    for (const MinimiserEntry& entry : minimiserTable()) names.emplace_back(entry.algorithm);
    // The default algorithm is moved to the front of the list, whatever its place in the table.
    return choicesText(names, kDefaultSettings.algorithm);
}

std::string weightingChoices()
{
    return choicesText(commandLineWeightings(), weightingName(kDefaultSettings.weighting));
}

std::string weightingAlternatives()
{
    std::string text;
    // For example, names unweighted, amplitude and parametric give
    // "unweighted|amplitude|parametric".
    for (const std::string& name : commandLineWeightings()) text += (text.empty() ? "" : "|") + name;
    return text;
}

std::string iterationLimitChoices()
{
    std::vector<std::string> limits;
    for (const MinimiserEntry& entry : minimiserTable()) {
        // Entries with a Shared iteration field are left out. Only the first listed entry gets
        // "default ". The join gives "A or B" for two entries and "A, B or C" for three.
        if (entry.iterationField == IterationField::Shared) continue;
        const std::string& limit = entry.iterationField == IterationField::Powell ? kDefaultSettings.maxIterationsPowell
                                                                                  : kDefaultSettings.maxIterations;
        limits.push_back("\"" + std::string(entry.algorithm) + "\" (" + (limits.empty() ? "default " : "") + limit +
                         ")");
    }
    std::string text;
    for (std::size_t i = 0; i < limits.size(); ++i)
        text += (i == 0 ? "" : i + 1 == limits.size() ? " or " : ", ") + limits[i];
    return text;
}

FitSetup fitSetupFromArgs(const Args& args)
{
    FitSetup setup;
    auto code = args.value("--circuit");
    // --circuit is required here, while applyProjectOverrides forbids it.
    if (!code) throw UsageError("--circuit is required");
    setup.circuitCode = *code;
    readSettingOptions(args, setup.settings);
    // Without --u-count, the count already held by the setup's settings is kept.
    setup.settings.uCount = args.valueOr("--u-count", setup.settings.uCount);
    readTableColumns(args, setup);
    return setup;
}

void applyProjectOverrides(Workspace& ws, const Args& args)
{
    // Rejected before any setting is applied, so a project's workspace is not changed by a command
    // that fails here.
    for (const char* option : {"--circuit", "--u-count"})
        if (args.has(option))
            throw UsageError(std::string(option) + " cannot be given with a project: its own circuit is fitted");
    // Unlike fitSetupFromArgs, an unknown --algorithm is rejected at once with the minimiser
    // layer's message.
    if (auto algorithm = args.value("--algorithm"); algorithm && !findMinimiser(*algorithm))
        throw UsageError(unknownAlgorithmMessage(*algorithm));
    readSettingOptions(args, ws.settings);
    // A fresh FitSetup serves only to carry the table columns into applyTableColumns.
    FitSetup columns;
    readTableColumns(args, columns);
    try {
        applyTableColumns(ws, columns);
    } catch (const FitSetupError& e) {
        throw UsageError(e.what());
    }
}

std::optional<std::uint64_t> seedFromArgs(const Args& args)
{
    auto seed = args.value("--seed");
    if (!seed) return std::nullopt;
    auto n = parseInteger(*seed);
    // A non-number and a negative number are both usage errors. Only values of zero or more reach
    // the cast to uint64_t.
    if (!n || *n < 0) throw UsageError("--seed needs a non-negative integer");
    return static_cast<std::uint64_t>(*n);
}

void applyFitSetupOrUsage(Workspace& ws, const FitSetup& setup)
{
    try {
        applyFitSetup(ws, setup);
    } catch (const FitSetupError& e) {
        throw UsageError(e.what());
    }
}

}  // namespace quorv::cli
