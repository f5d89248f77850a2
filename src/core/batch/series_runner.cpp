/*
 * Runs one fit per file of a series, on one or more threads, and returns one row per file in the
 * order of the list. The constructor builds a base workspace from the setup once. fitFile copies
 * that workspace, loads the spectrum, can seed the free rows from a previous result, runs
 * FitDriver, and turns any exception into the row's failure text. run hands files to workers in
 * one of two ways: through a shared atomic counter, or, with chain, as contiguous blocks that
 * carry their last good result forward. Rows and the rowDone callback go through one mutex,
 * cancellation is latched in a shared atomic flag, and files never reached are marked as stopped
 * afterwards.
 */
#include "batch/series_runner.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <thread>

#include "batch/series_table.h"
#include "files/data_reader.h"
#include "files/import/importers.h"
#include "fitting/fit_driver.h"
#include "fitting/minimiser_support.h"

namespace quorv {
namespace {

// Strips leading blanks only, so "  R1" gives "R1" and an all-blank text gives "".
std::string trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string{} : text.substr(first);
}

void appendNote(std::string& notes, const std::string& text)
{
    // Skips empty text and any text already found anywhere in notes, so a note the fit repeats
    // appears once.
    if (text.empty() || notes.find(text) != std::string::npos) return;
    notes += (notes.empty() ? "" : "; ") + text;
}

// Writes the previous result into "Result/In.Val." of the free rows; fixed rows keep
// the value they are fixed at.
void startFrom(Workspace& ws, const std::vector<double>& start)
{
    // Takes only as many rows as both start and the table have. Start is 0-based and table rows
    // are 1-based, so start[0] goes to row 1.
    const std::size_t rows = std::min(start.size(), ws.table.parameterCount());
    for (std::size_t i = 0; i < rows; ++i) {
        const int row = static_cast<int>(i + 1);
        if (!ws.table.fixed(row)) ws.table.setCell(row, ParameterTable::kResultColumn, roundTripText(start[i]));
    }
}

// Near-equal contiguous blocks [first, last) of n items for k threads.
std::pair<std::size_t, std::size_t> block(std::size_t n, std::size_t k, std::size_t t)
{
    // For example, n = 10 and k = 3 give [0,3), [3,6) and [6,10). The blocks cover every item once
    // and differ in size by at most one.
    return {n * t / k, n * (t + 1) / k};
}

}  // namespace

SeriesRunner::SeriesRunner(SeriesSettings settings) : settings_(std::move(settings))
{
    applyFitSetup(base_, settings_.setup);
    // Names are read once from the base table, with leading blanks trimmed.
    for (std::size_t r = 1; r <= base_.table.parameterCount(); ++r)
        names_.push_back(trimmed(base_.table.cell(static_cast<int>(r), ParameterTable::kParameterColumn)));
}

unsigned SeriesRunner::threadsFor(std::size_t files) const
{
    // hardware_concurrency may report 0, hence the max with 1.
    unsigned jobs = settings_.jobs ? settings_.jobs : std::max(1u, std::thread::hardware_concurrency());
    // Capped at the file count but at least 1, so jobs 8 with 3 files gives 3, and an empty list
    // still gets one thread.
    return static_cast<unsigned>(std::max<std::size_t>(1, std::min<std::size_t>(jobs, files)));
}

std::optional<std::string> SeriesRunner::chainNote(std::size_t files) const
{
    const unsigned threads = threadsFor(files);
    if (!settings_.chain || threads < 2) return std::nullopt;
    return "Each fit starts from the previous result within " + std::to_string(threads) +
           " contiguous blocks of files, one per thread; the first file of each block starts from the initial "
           "values (one thread gives one chain along the whole series)";
}

SeriesRow SeriesRunner::fitFile(const SeriesFile& file, const std::vector<double>* start,
                                const PollCallback& poll) const
{
    SeriesRow row;
    row.index = file.index;
    row.file = file.path;
    std::string notes;
    try {
        // Each fit gets its own copy of the base, so fits on different threads share no workspace
        // state.
        Workspace ws = base_;
        ws.measured = settings_.importFiles ? importSpectrumFile(file.path).spectrum : loadSpectrumOrThrow(file.path);
        row.points = ws.measured.size();
        if (start) startFrom(ws, *start);
        FitControl control(poll, nullptr, [&notes](const std::string& text) { appendNote(notes, text); });
        FitRecord record;
        FitDriverOptions options;
        options.seed = settings_.seed;
        const FitOutcome outcome = FitDriver(ws, control, record, options).fitModel();
        // A stop request takes precedence over the outcome, so a fit cut short is reported as
        // stopped whatever end it reached.
        if (control.stopRequested()) {
            row.failure = kFittingStoppedMessage;
        } else if (outcome.end != FitEnd::Completed) {
            // When the driver gives no message, the notes gathered during the fit serve as the
            // failure text.
            row.failure = outcome.message.empty() ? notes : outcome.message;
        } else {
            row.fitted = true;
            row.values = record.result;
            for (std::size_t r = 1; r <= ws.table.parameterCount(); ++r)
                row.errors.push_back(ws.table.cell(static_cast<int>(r), ParameterTable::kErrorColumn));
            row.statistics = record.statistics;
            row.iterations = record.minimiser.iterations;
            std::string warning = record.warning ? kDeviationWarningText : "";
            if (!notes.empty()) appendNote(warning, notes);
            row.warning = warning;
        }
    } catch (const std::exception& e) {
        row.failure = e.what();
    }
    if (!row.fitted) row.values.clear();
    return row;
}

std::vector<SeriesRow> SeriesRunner::run(const std::vector<SeriesFile>& files, const SeriesCallbacks& callbacks) const
{
    std::vector<SeriesRow> rows(files.size());
    std::vector<bool> done(files.size(), false);
    std::atomic<bool> cancelled{false};
    std::mutex reportLock;
    // The flag latches: once callbacks.poll has asked to stop, it is not called again and every
    // worker sees true.
    const PollCallback poll = [&cancelled, &callbacks]() {
        if (!cancelled.load() && pollStop(callbacks.poll)) cancelled = true;
        return cancelled.load();
    };
    // rows and done are shared by all workers, and done is a std::vector<bool> whose elements
    // share bytes. Both are written only under reportLock, which also makes rowDone calls one at a
    // time.
    auto finish = [&](std::size_t i, SeriesRow row) {
        std::lock_guard<std::mutex> guard(reportLock);
        rows[i] = std::move(row);
        done[i] = true;
        if (callbacks.rowDone) callbacks.rowDone(rows[i]);
    };

    const unsigned threads = threadsFor(files.size());
    std::atomic<std::size_t> next{0};
    auto worker = [&](std::size_t t) {
        if (settings_.chain) {
            // A chain runs along its own block, each fit from the last good result.
            const auto [first, last] = block(files.size(), threads, t);
            std::optional<std::vector<double>> previous;
            // poll is checked before each file, so a cancelled chain starts no new file. previous
            // changes only on fitted rows, so the file after a failure starts from the last good
            // result.
            for (std::size_t i = first; i < last && !poll(); ++i) {
                SeriesRow row = fitFile(files[i], previous ? &*previous : nullptr, poll);
                if (row.fitted) previous = row.values;
                finish(i, std::move(row));
            }
            return;
        }
        // The atomic post-increment hands out each index to exactly one thread.
        for (std::size_t i = next++; i < files.size() && !poll(); i = next++)
            finish(i, fitFile(files[i], nullptr, poll));
    };

    // With one thread the work runs on the calling thread.
    if (threads == 1) {
        worker(0);
    } else {
        // The jthreads join when pool leaves this block, so every worker has finished before the
        // rows are completed below.
        std::vector<std::jthread> pool;
        for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker, t);
    }
    // Rows not marked done were never started because of cancellation, so they get their index,
    // path and the stop message.
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (done[i]) continue;
        rows[i].index = files[i].index;
        rows[i].file = files[i].path;
        rows[i].failure = kFittingStoppedMessage;
    }
    return rows;
}

}  // namespace quorv
