#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "support/poll.h"
#include "workspace/impedance_data.h"

namespace quorv {

// Weight factor of the phase slope in the estimate of the modulus scale: only
// points with an almost flat phase count.
inline constexpr double kLogKkFlatnessFactor = 500.0;
// Factor of the phase-slope correction of the reconstructed log modulus.
inline constexpr double kLogKkSlopeCorrection = 0.45;

// Results of one log-KK test, in order of descending frequency.
struct LogKkResult {
    std::vector<double> frequency;  // f_i of points 1 ... N-1 (the highest frequency is left out)
    std::vector<double> residual;   // (|Z_i| - K exp|L_i|) * 100 / |Z_i|, per cent
    double markerFrequency = 0.0;   // f_0: the grey bar of height 1 stands here
    double modulusScale = 0.0;      // K
    // Points with |Z| = 0 have no relative residual; they are given as 0 and counted here.
    size_t undefinedResiduals = 0;
    bool stopped = false;  // the progress poll asked to stop; nothing else is set
};

// Reconstructs ln|Z| from the phase (integral over ln omega from the highest
// frequency down, plus a slope correction), estimates the scale from the points
// with a flat phase and gives the relative deviation of the measured modulus.
// Works from high to low frequency whatever the storage order. Raises "No data"
// for an empty spectrum and a clear message for fewer than three points or when a
// difference quotient of the phase slope would divide by an interval of zero
// length (two of the points it uses have the same frequency).
// A point with ReZ = 0 has the limiting phase +-pi/2 (0 when -ImZ is 0 too).
// progress hears the fraction done between the steps and can stop the test.
LogKkResult runLogKk(const MeasuredSpectrum& spectrum, const ProgressPoll& progress = {});

// The "Save Data" file: "Freq d|Z|", then f and the residual per point in the
// fixed form, CR LF line ends; empty when there are no points. The grey marker
// is not saved.
std::string logKkSaveData(const LogKkResult& result);

}  // namespace quorv
