#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fitting/fit_setup.h"
#include "fitting/fit_statistics.h"
#include "support/poll.h"
#include "workspace/workspace.h"

namespace quorv {

// One file of a series: its 1-based position in the whole list (shards keep it, so
// their rows merge back in order) and its path.
struct SeriesFile {
    std::size_t index = 0;
    std::string path;
};

// The outcome of one file. A file that could not be read or fitted has a failure text
// and no values; the series goes on.
struct SeriesRow {
    std::size_t index = 0;
    std::string file;
    std::size_t points = 0;
    bool fitted = false;
    std::vector<double> values;       // table row order
    std::vector<std::string> errors;  // "Error %" as the table shows it
    FitStatistics statistics;         // reduced
    int iterations = 0;
    std::string warning;  // the deviation warning and the fit's other notes
    std::string failure;  // why the file has no values
};

struct SeriesSettings {
    FitSetup setup;
    std::optional<std::uint64_t> seed;  // of the randomised minimisers
    // Each fit starts from the result of the previous file of its chain.
    bool chain = false;
    // Threads; 0 means one per core. With chain, each thread runs one contiguous block.
    unsigned jobs = 0;
    // Each file is read through the instrument importers instead of as "Open Data File"
    // reads it.
    bool importFiles = false;
};

struct SeriesCallbacks {
    // Called from the worker threads while they fit (it must be safe to call from any
    // thread, for example by reading an atomic flag); true cancels the series: running
    // fits stop, no new file is started, finished rows stay.
    PollCallback poll;
    // Called once per finished file, one call at a time, in completion order.
    std::function<void(const SeriesRow&)> rowDone;
};

// Fits a circuit to every file of a series on several threads. Every fit has its own
// workspace, built once from the setup and copied per file, and runs through FitDriver
// as a single fit does, so a row equals the fit of that file alone (with a fixed seed for
// the randomised minimisers). The runner holds no state between files except, with
// chain, the previous result of each chain.
class SeriesRunner {
public:
    // Raises FitSetupError or Error when the setup does not fit the circuit.
    explicit SeriesRunner(SeriesSettings settings);

    // The parameter names in table row order ("R1", "C1", ...).
    const std::vector<std::string>& parameterNames() const { return names_; }
    // Threads that run files (never more than there are files).
    unsigned threadsFor(std::size_t files) const;
    // Why a chained series is not one chain, or none: with more than one thread each
    // contiguous block of files is its own chain.
    std::optional<std::string> chainNote(std::size_t files) const;

    // One row per file, in the order of files. Rows of files not fitted because the
    // series was cancelled carry the stop message as failure.
    std::vector<SeriesRow> run(const std::vector<SeriesFile>& files, const SeriesCallbacks& callbacks = {}) const;

    // The fit of one file, starting from start (table order) when given.
    SeriesRow fitFile(const SeriesFile& file, const std::vector<double>* start, const PollCallback& poll) const;

private:
    SeriesSettings settings_;
    Workspace base_;  // circuit, table and settings shared by every file (copied per fit)
    std::vector<std::string> names_;
};

}  // namespace quorv
