#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "../fitting/fit_fixtures.h"
#include "files/data_writer.h"

namespace quorv::testing {

// R1 in series with C1 parallel to R2; table rows C1, R1, R2.
inline constexpr const char* kSeriesRcCode = "R*0-R-1-1*1-C-2-2*";

// A folder of its own under the test temporary folder (ctest runs tests side by side).
inline std::string seriesFolder(const std::string& name)
{
    const std::string folder = ::testing::TempDir() + "quorv_series_" + name + "_" + std::to_string(getpid());
    std::filesystem::create_directories(folder);
    return folder;
}

inline void writeText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// A slowly drifting series: R1 = 10 Ohm, C1 = 1e-5 F, R2 = 100 Ohm growing by `drift`
// per file, 41 points from 0.1 Hz to 100 kHz with 0.5 % noise; file k is
// "<folder>/s<k>.txt" (k from 1). Returns the paths in series order.
inline std::vector<std::string> writeDriftingSeries(const std::string& folder, std::size_t files, double drift = 0.01)
{
    Workspace ws;
    buildFittingCircuit(ws, kSeriesRcCode);
    std::vector<std::string> paths;
    double r2 = 100.0;
    for (std::size_t k = 1; k <= files; ++k, r2 *= 1.0 + drift) {
        const MeasuredSpectrum m =
            syntheticSpectrum(*ws.plan, {1e-5, 10.0, r2}, 0.1, 1e5, 41, 0.005, static_cast<unsigned>(k));
        paths.push_back(folder + "/s" + std::to_string(k) + ".txt");
        writeText(paths.back(), measuredSpectrumText(m));
    }
    return paths;
}

}  // namespace quorv::testing
