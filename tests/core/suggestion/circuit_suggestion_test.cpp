/*
 * Tests the fixed list of circuit suggestion candidates, their ranking, and a full suggestion run.
 * Each candidate's code is replayed into a Circuit and compared with its expression, first by
 * element counts and then by evaluating both compiled plans. rankCandidates turns the candidates'
 * best values into places, and suggestCircuits fits every candidate to the measured data in a
 * workspace. The FitControl it is given can stop that batch part way through.
 */
#include <ostream>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "circuit/circuit_expression.h"
#include "evaluation/evaluation_plan.h"
#include "evaluation/evaluator.h"
#include "suggestion/circuit_suggestion.h"

namespace quorv {
namespace {

// Every candidate's code builds the circuit of its expression: the same element
// names, and the same impedance for the same parameters at every frequency.
TEST(SuggestionCandidates, CodesBuildTheCircuitsOfTheExpressions)
{
    // Counts from 1, so failure messages name candidates the same way the ranking does.
    int number = 0;
    for (const SuggestionCandidate& candidate : suggestionCandidates()) {
        ++number;
        Circuit circuit;
        circuit.replay(candidate.code);
        const ElementCounts counts = countKinds(candidate.expression);
        EXPECT_EQ(circuit.counts(), counts) << "candidate " << number;
        const EvaluationPlan fromExpression = compilePlan(candidate.expression, 1);
        const EvaluationPlan fromCode = compilePlan(circuit.expression(), 1);
        ASSERT_EQ(fromExpression.parameterCount, fromCode.parameterCount) << "candidate " << number;
        std::vector<double> p;
        // Uses distinct, nonzero values (1.0, 1.7, 2.4, ...), so two plans that order the
        // parameters differently would in general give different impedances.
        for (size_t i = 0; i < fromExpression.parameterCount; ++i) p.push_back(0.3 + 0.7 * static_cast<double>(i + 1));
        PlainEvaluator a(fromExpression), b(fromCode);
        for (double omega : {0.01, 1.0, 300.0}) {
            const auto za = a.evaluate(p, omega), zb = b.evaluate(p, omega);
            ASSERT_TRUE(za && zb) << "candidate " << number;
            // The tolerance is relative to the value. If za->re is exactly 0, the tolerance is 0,
            // so zb must match exactly.
            EXPECT_NEAR(za->re, zb->re, 1e-12 * std::abs(za->re)) << "candidate " << number;
            EXPECT_NEAR(za->x, zb->x, 1e-12 * std::abs(za->x)) << "candidate " << number;
        }
    }
}

// best[k] is the best value of candidate k+1. ranking[p] is the candidate number at place p+1, and
// 0 marks an empty place.
struct RankingCase {
    const char* name;
    std::array<double, kCandidateCount> best;
    std::array<int, kCandidateCount> ranking;
};

void PrintTo(const RankingCase& c, std::ostream* os) { *os << c.name; }

class SuggestionRanking : public testing::TestWithParam<RankingCase> {};

// A candidate's place is the number of candidates with a strictly smaller best value, and a later
// candidate overwrites an earlier one at the same place. In TieLeavesAGap, candidates 1 and 3 both
// have 0 smaller values, so 3 is written last and wins. Candidate 15 (value 2) has 2 smaller
// values, and candidate 2 (value 5) has 3.
TEST_P(SuggestionRanking, PlacesCandidatesByStrictlySmallerValues)
{
    EXPECT_EQ(rankCandidates(GetParam().best), GetParam().ranking);
}

INSTANTIATE_TEST_SUITE_P(Cases, SuggestionRanking,
                         testing::Values(
                             // "Customized": nothing recorded, every candidate shares position 0, the last wins.
                             RankingCase{"AllUnrecorded",
                                         {1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000,
                                          1000, 1000},
                                         {15, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
                             RankingCase{"Distinct",
                                         {15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1},
                                         {15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
                             // Candidates 1 and 3 tie for the first place: 3 takes it, rank 2 stays empty.
                             RankingCase{"TieLeavesAGap",
                                         {1, 5, 1, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 2},
                                         {3, 0, 15, 2, 14, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}),
                         [](const testing::TestParamInfo<RankingCase>& info) { return std::string(info.param.name); });

TEST(CircuitSuggestion, SpectrumOfCandidateTwoRanksItFirst)
{
    // R1 = 100, R2 = 5000, Aw1 = 2000, P1 = 1e-5, n1 = 0.85 in table order.
    const std::vector<double> truth = {100.0, 5000.0, 2000.0, 1e-5, 0.85};
    // Index 1 is candidate two. Its own expression produces the data, so a fit of that candidate
    // can reach an almost zero misfit.
    const EvaluationPlan plan = compilePlan(suggestionCandidates()[1].expression, 1);
    PlainEvaluator evaluate(plan);
    Workspace ws;
    for (int i = 0; i < 40; ++i) {
        // Forty frequencies, stepping down 0.15 decades each from 1e5 Hz to about 0.14 Hz, turned
        // into angular frequency.
        const double omega = 2.0 * M_PI * std::pow(10.0, 5.0 - i * 0.15);
        const auto z = evaluate.evaluate(truth, omega);
        ASSERT_TRUE(z);
        ws.measured.omega.push_back(omega);
        ws.measured.re.push_back(z->re);
        // The evaluator's x is stored directly as -Z''.
        ws.measured.negIm.push_back(z->x);
    }
    ws.settings.algorithm = "LevMarq";
    ws.settings.weighting = static_cast<int>(Weighting::Amplitude);
    FitControl control;
    const SuggestionResult result = suggestCircuits(ws, control);
    EXPECT_FALSE(result.stopped);
    // Candidate two takes the first place and is the overall best, because exact data gives it a
    // misfit below 1e-8.
    EXPECT_EQ(result.ranking[0], 2);
    EXPECT_EQ(result.overallBest, 2);
    EXPECT_LT(result.best[1], 1e-8);
    // With amplitude weighting, the recorded amplitude statistic equals the best value.
    EXPECT_DOUBLE_EQ(result.bestStatistics[1].amplitude, result.best[1]);
    EXPECT_TRUE(ws.circuit.empty()) << "the source workspace is left alone";
}

TEST(CircuitSuggestion, StopEndsTheBatch)
{
    Workspace ws;
    // Eight points, not sorted by frequency.
    ws.measured.omega = {1, 10, 100, 1000, 10000, 100000, 3, 30};
    ws.measured.re = {10, 9, 8, 7, 6, 5, 9.5, 8.5};
    ws.measured.negIm = {1, 2, 3, 2, 1, 0.5, 1.5, 2.5};
    int polls = 0;
    // The stop callback returns true from the fourth poll onward. A poll count below 20 shows that
    // the batch ends soon after that rather than going on through the candidates.
    FitControl control([&] { return ++polls > 3; }, {}, {});
    const SuggestionResult result = suggestCircuits(ws, control);
    EXPECT_TRUE(result.stopped);
    EXPECT_LT(polls, 20);
}

}  // namespace
}  // namespace quorv
