#include "fit_options.h"

#include "text/number_parse.h"

namespace quorv::cli {

const std::set<std::string>& fitSetupOptions() {
    static const std::set<std::string> kOptions = {"--circuit", "--algorithm", "--weighting", "--init",
                                                   "--upper",   "--lower",     "--fix",       "--u-count",
                                                   "--rez",     "--imz",       "--seed",      "--max-iterations"};
    return kOptions;
}

FitSetup fitSetupFromArgs(const Args& args) {
    FitSetup setup;
    auto code = args.value("--circuit");
    if (!code) throw UsageError("--circuit is required");
    setup.circuitCode = *code;
    setup.algorithm = args.valueOr("--algorithm", setup.algorithm);
    const std::string weighting = args.valueOr("--weighting", weightingName(setup.weighting));
    auto mode = weightingFromName(weighting);
    if (!mode) throw UsageError("--weighting must be one of " + weightingNames() + ", not " + weighting);
    setup.weighting = *mode;
    setup.uCount = args.valueOr("--u-count", setup.uCount);
    setup.reFormula = args.valueOr("--rez", setup.reFormula);
    setup.negImFormula = args.valueOr("--imz", setup.negImFormula);
    setup.maxIterations = args.value("--max-iterations");
    setup.initial = splitList(args.valueOr("--init", ""));
    setup.upper = splitList(args.valueOr("--upper", ""));
    setup.lower = splitList(args.valueOr("--lower", ""));
    setup.fixedRows = splitList(args.valueOr("--fix", ""));
    return setup;
}

std::optional<std::uint64_t> seedFromArgs(const Args& args) {
    auto seed = args.value("--seed");
    if (!seed) return std::nullopt;
    auto n = parseInteger(*seed);
    if (!n || *n < 0) throw UsageError("--seed needs a non-negative integer");
    return static_cast<std::uint64_t>(*n);
}

void applyFitSetupOrUsage(Workspace& ws, const FitSetup& setup) {
    try {
        applyFitSetup(ws, setup);
    } catch (const FitSetupError& e) {
        throw UsageError(e.what());
    }
}

}  // namespace quorv::cli
