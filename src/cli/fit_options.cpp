#include "fit_options.h"

#include "fitting/minimiser.h"
#include "text/number_parse.h"

namespace quorv::cli {

const std::set<std::string>& fitSetupOptions()
{
    static const std::set<std::string> kOptions = {"--circuit", "--algorithm", "--weighting", "--init",
                                                   "--upper",   "--lower",     "--fix",       "--u-count",
                                                   "--rez",     "--imz",       "--seed",      "--max-iterations"};
    return kOptions;
}

namespace {

int weightingOrUsage(const std::string& name)
{
    auto mode = weightingFromName(name);
    if (!mode) throw UsageError("--weighting must be one of " + weightingNames() + ", not " + name);
    return *mode;
}

void readTableColumns(const Args& args, FitSetup& setup)
{
    setup.initial = splitList(args.valueOr("--init", ""));
    setup.upper = splitList(args.valueOr("--upper", ""));
    setup.lower = splitList(args.valueOr("--lower", ""));
    setup.fixedRows = splitList(args.valueOr("--fix", ""));
}

}  // namespace

FitSetup fitSetupFromArgs(const Args& args)
{
    FitSetup setup;
    auto code = args.value("--circuit");
    if (!code) throw UsageError("--circuit is required");
    setup.circuitCode = *code;
    setup.algorithm = args.valueOr("--algorithm", setup.algorithm);
    setup.weighting = weightingOrUsage(args.valueOr("--weighting", weightingName(setup.weighting)));
    setup.uCount = args.valueOr("--u-count", setup.uCount);
    setup.reFormula = args.valueOr("--rez", setup.reFormula);
    setup.negImFormula = args.valueOr("--imz", setup.negImFormula);
    setup.maxIterations = args.value("--max-iterations");
    readTableColumns(args, setup);
    return setup;
}

void applyProjectOverrides(Workspace& ws, const Args& args)
{
    for (const char* option : {"--circuit", "--u-count"})
        if (args.has(option))
            throw UsageError(std::string(option) + " cannot be given with a project: its own circuit is fitted");
    if (auto algorithm = args.value("--algorithm")) {
        if (!findMinimiser(*algorithm))
            throw UsageError("unknown --algorithm " + *algorithm + " (one of: " + algorithmNames() + ")");
        ws.settings.algorithm = *algorithm;
    }
    if (auto weighting = args.value("--weighting")) ws.settings.weighting = weightingOrUsage(*weighting);
    if (auto formula = args.value("--rez")) ws.settings.reFormula = *formula;
    if (auto formula = args.value("--imz")) ws.settings.negImFormula = *formula;
    if (auto limit = args.value("--max-iterations")) {
        ws.settings.maxIterations = *limit;
        ws.settings.maxIterationsPowell = *limit;
    }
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
