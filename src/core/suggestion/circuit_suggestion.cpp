/*
 * Runs "Suggest EEC". Each catalogue candidate is fitted kFitsPerCandidate times, each fit in a
 * fresh workspace built from the source spectrum, weights and settings. The smallest ranking
 * statistic is kept per candidate and over all candidates, and rankCandidates orders the
 * candidates by it. The control is polled before each fit and checked after it. A stop therefore
 * ends the batch with partial results, which are ranked all the same.
 */
#include "suggestion/circuit_suggestion.h"

#include "circuit/circuit_expression.h"
#include "evaluation/evaluation_plan.h"

namespace quorv {
namespace {

// The order of the entries fixes the candidate numbers 1 ... 15 used by best, ranking and
// overallBest.
constexpr SuggestionCandidate kCandidates[kCandidateCount] = {
    {"R1*(P1^R2)", "R*0-P-1-1*1-R-2-2*"},
    {"R1*(P1^(R2*W1))", "R*0-P-1-1*1-R-2-2*2-W-1-3*"},
    {"R1*(P1^(R2*(C1^R3)))", "R*0-P-1-1*1-R-2-2*2-C-1-3*3-R-2-4*"},
    {"(C1^R1)*(P1^(R2*W1))", "P*0-C-1-1*1-R-2-2*0-R-2-3*3-W-1-4*"},
    {"(C1^R1)*(P1^R2)", "P*0-C-1-1*1-R-2-2*0-R-2-3*"},
    {"R1*(P1^(R2*C1))", "R*0-P-1-1*1-R-2-2*2-C-1-3*"},
    {"R1*(P1^(R2*(C1*W1)))", "R*0-P-1-1*1-R-2-2*2-C-1-3*3-W-1-4*"},
    {"R1*(C1^(R2*(C2^(R3*(C3^R4)))))", "R*0-C-1-1*1-R-2-2*2-C-1-3*3-R-2-4*4-C-1-5*5-R-2-6*"},
    {"R1*(P1^(R2^(R3*W1)))", "R*0-P-1-1*1-R-2-2*2-R-2-3*3-W-1-4*"},
    {"R1*(P1^(R2^(R3*(C1*W1))))", "R*0-P-1-1*1-R-2-2*2-R-2-3*3-C-1-4*4-W-1-5*"},
    {"(R1*(C1^((R2*C2)^(R3*C3))))", "R*0-C-1-1*1-R-2-2*1-R-2-3*2-C-1-4*3-C-1-5*"},
    {"R1*(P1^(R2^(R3*C1)))", "R*0-P-1-1*1-R-2-2*2-R-2-3*3-C-1-4*"},
    {"R1*(P1^(R2*(C1^(R3*W1))))", "R*0-P-1-1*1-R-2-2*2-C-1-3*3-R-2-4*4-W-1-5*"},
    {"(R1*(C1^((R2*C2)^(R3*W1))))", "R*0-C-1-1*1-R-2-2*1-R-2-3*2-C-1-4*3-W-1-5*"},
    {"R1*(P1^(R2^W1))", "R*0-P-1-1*1-R-2-2*2-W-2-3*"},
};

// The statistic the weighting ranks by; none for "Customized".
std::optional<double> rankingStatistic(Weighting mode, const FitStatistics& s)
{
    switch (mode) {
    case Weighting::Unweighted:
        return s.complex;
    case Weighting::Amplitude:
        return s.amplitude;
    case Weighting::Parametric:
        return s.parametric;
    // No statistic here, so every fit is skipped and every best stays kNoFitValue.
    case Weighting::Customized:
        break;
    }
    return std::nullopt;
}

// A workspace holding the candidate's circuit with the catalogue defaults in the
// fitting layout, and the spectrum, weights and fit settings of the source.
Workspace candidateWorkspace(const Workspace& source, const SuggestionCandidate& candidate)
{
    // A fresh workspace per fit means that no run starts from the parameters another run left
    // behind.
    Workspace ws;
    ws.measured = source.measured;
    ws.weights = source.weights;
    ws.settings = source.settings;
    ws.mode = WorkMode::Fitting;
    ws.table.toFitting();
    ws.circuit.replay(candidate.code);
    ws.table.rebuild(countKinds(candidate.expression), 1);
    // The plan is compiled from the expression, which the fits evaluate; the code only rebuilds
    // the board circuit.
    ws.plan = compilePlan(candidate.expression, 1);
    return ws;
}

}  // namespace

std::span<const SuggestionCandidate, kCandidateCount> suggestionCandidates() { return kCandidates; }

std::array<int, kCandidateCount> rankCandidates(const std::array<double, kCandidateCount>& best)
{
    std::array<int, kCandidateCount> ranking{};
    for (std::size_t i = 0; i < kCandidateCount; ++i) {
        std::size_t position = 0;
        // Position is the count of strictly smaller values. If candidates 2 and 5 share the
        // smallest value, both take position 0; ranking[0] becomes 5 and ranking[1] stays 0.
        for (double other : best) position += other < best[i];
        ranking[position] = static_cast<int>(i) + 1;
    }
    return ranking;
}

SuggestionResult suggestCircuits(const Workspace& source, FitControl& control, FitDriverOptions options)
{
    SuggestionResult result;
    // A fit must come in below 1000 to be recorded.
    result.best.fill(kNoFitValue);
    double overall = kNoFitValue;
    const auto mode = static_cast<Weighting>(source.settings.weighting);
    const std::optional<std::uint64_t> seed = options.seed;
    for (std::size_t k = 0; k < kCandidateCount && !result.stopped; ++k) {
        for (int run = 0; run < kFitsPerCandidate; ++run) {
            // Polled before each fit, so the caller's events run between fits.
            if (control.letEventsRun()) {
                result.stopped = true;
                break;
            }
            Workspace ws = candidateWorkspace(source, kCandidates[k]);
            FitRecord record;
            // A fixed seed still gives the ten random starts different streams.
            if (seed) options.seed = *seed + k * kFitsPerCandidate + static_cast<std::uint64_t>(run);
            const FitOutcome outcome = FitDriver(ws, control, record, options).fitModel();
            // A fit cut short by the stop flag is discarded.
            if (control.stopRequested()) {
                result.stopped = true;
                break;
            }
            if (outcome.end != FitEnd::Completed) continue;
            const std::optional<double> value = rankingStatistic(mode, record.statistics);
            if (!value) continue;
            if (*value < result.best[k]) {
                result.best[k] = *value;
                result.bestStatistics[k] = record.statistics;
            }
            // The strict comparison keeps the earlier candidate when two reach the same value.
            if (*value < overall) {
                overall = *value;
                result.overallBest = static_cast<int>(k) + 1;
            }
        }
    }
    // The ranking is computed even after a stop, over whatever values were found.
    result.ranking = rankCandidates(result.best);
    return result;
}

}  // namespace quorv
