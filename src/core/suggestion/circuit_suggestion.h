#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "fitting/fit_driver.h"
#include "fitting/fit_statistics.h"
#include "fitting/minimiser.h"
#include "workspace/workspace.h"

namespace quorv {

// One candidate of "Suggest EEC": its circuit expression, which the fits evaluate,
// and a circuit code that builds the same circuit on the board (the same elements
// and names, series and parallel groups in another order), from which its picture
// is drawn.
struct SuggestionCandidate {
    const char* expression;
    const char* code;
};

inline constexpr std::size_t kCandidateCount = 15;
inline constexpr int kFitsPerCandidate = 10;
// The best value a candidate starts with, and keeps when no fit records one.
inline constexpr double kNoFitValue = 1000.0;

std::span<const SuggestionCandidate, kCandidateCount> suggestionCandidates();

struct SuggestionResult {
    // Per candidate (index k-1 for candidate k): the smallest statistic of its fits
    // and the statistics of that fit.
    std::array<double, kCandidateCount> best{};
    std::array<FitStatistics, kCandidateCount> bestStatistics{};
    // Entry r-1 holds the candidate number (1-based) shown at rank r, 0 when no
    // candidate occupies the rank.
    std::array<int, kCandidateCount> ranking{};
    int overallBest = 0;   // the candidate of the best fit of all; 0 when none
    bool stopped = false;  // the stop flag ended the batch early
};

// The rank positions of the best values: each candidate's position is the number
// of candidates with a strictly smaller value; candidates with equal values share
// a position and the later one takes it, leaving a later rank empty.
std::array<int, kCandidateCount> rankCandidates(const std::array<double, kCandidateCount>& best);

// "Suggest EEC": fits every candidate kFitsPerCandidate times to the measured
// spectrum of ws with its algorithm and weighting, each fit in a workspace of its
// own built afresh with the catalogue defaults, and ranks the candidates by the
// reduced statistic of the weighting ("Unweighted" complex, "Amplitude" amplitude,
// "Parametric" parametric; "Customized" records none). ws itself is not changed.
// The control's poll lets the caller's events run and stops the batch.
SuggestionResult suggestCircuits(const Workspace& ws, FitControl& control, FitDriverOptions options = {});

}  // namespace quorv
