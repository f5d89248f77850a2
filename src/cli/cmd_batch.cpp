/*
 * Implements the batch command. It parses the fit options and picks this shard's files in the
 * given or natural order. It then hands the files and settings to a SeriesRunner that fits them on
 * several threads, and turns the returned rows into CSV and JSON text. A progress bar advances
 * from the runner's per-row callback. The --merge variant skips fitting and only joins shard CSVs.
 * All outputs are written before the exit code reports any failed file.
 */
#include <unistd.h>

#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "args.h"
#include "batch/natural_order.h"
#include "batch/series_runner.h"
#include "batch/series_table.h"
#include "batch/shards.h"
#include "command.h"
#include "files/text_file.h"
#include "fit_options.h"
#include "data_file_input.h"
#include "support/error.h"
#include "text/number_parse.h"

namespace quorv::cli {
namespace {

const char* const kHelp =
    "Usage: quorv batch --circuit CODE [--algorithm NAME] [--weighting MODE]\n"
    "                   [--init v,...] [--upper v,...] [--lower v,...] [--fix i,j,...]\n"
    "                   [--u-count K] [--rez FORMULA] [--imz FORMULA] [--seed N] [--max-iterations N]\n"
    "                   [--chain] [--jobs N] [--sort] [--shard K/N] [--import] FILES... [--csv OUT] [--json OUT]\n"
    "       quorv batch --merge PART.csv... [-o OUT]\n\n"
    "Fits the circuit to every data file (any layout \"Open Data File\" reads) on several\n"
    "threads, with the options of \"quorv fit\", and writes one row per file: its position in\n"
    "the list, file name, point count, each parameter and its \"Error %\", the five statistics,\n"
    "iterations, warning, and the failure message of a file that could not be read or fitted.\n"
    "The batch goes on past a failed file; the exit code is then 1.\n\n"
    "  --chain       start each fit from the previous file's result, in file order; with more\n"
    "                than one job each job chains along its own contiguous block of files\n"
    "  --jobs N      threads (default: one per core)\n"
    "  --sort        fit the files in natural order of their names (run9 before run10)\n"
    "  --shard K/N   fit only the K-th of N interleaved slices of the (sorted) list, for job\n"
    "                arrays; the rows keep their positions in the whole list\n"
    "  --import      read the files through the instrument importers (\"quorv import\" shows\n"
    "                what an import notices)\n"
    "  --csv OUT     write the CSV to OUT (\"-\" for standard output; the default)\n"
    "  --json OUT    write one JSON object per file and line to OUT (\"-\": standard output)\n"
    "  --merge       join the CSVs of the shards of one series into one, in file order\n"
    "  -o OUT        the merged CSV (default: standard output)\n\n"
    "A progress bar is shown on standard error when it is a terminal.\n\n"
    "Example:\n"
    "  quorv batch --circuit \"R*0-R-1-1*1-C-2-2*\" --init 3e-5,30,30 --chain --sort data/*.txt --csv fits.csv\n";

// A file is replaced only by a complete new one (writeTextFile); standard output is
// checked once the command ends.
void writeOutput(const std::string& target, const std::string& text, std::ostream& out)
{
    if (target != "-") return writeTextFile(target, text);
    out << text;
}

int runMerge(const Args& args, std::ostream& out)
{
    if (args.positional().empty()) throw UsageError("--merge needs the CSV files to join");
    std::vector<SeriesCsvPart> parts;
    for (const std::string& path : args.positional()) parts.push_back({path, readTextFile(path)});
    // -o takes precedence over --csv, and standard output is the fallback.
    writeOutput(args.valueOr("-o", args.valueOr("--csv", "-")), mergeSeriesCsv(parts), out);
    return kExitOk;
}

// The files of this task, each with its position in the whole list.
std::vector<SeriesFile> selectFiles(const Args& args)
{
    std::vector<std::string> names = args.positional();
    if (names.empty()) throw UsageError("batch needs at least one data file");
    // Sorting comes before sharding, so every shard of a job array sees the same order and its
    // positions refer to the same whole list.
    if (args.has("--sort")) sortNaturally(names);
    Shard shard;
    if (auto text = args.value("--shard")) {
        auto parsed = parseShard(*text);
        if (!parsed) throw UsageError("--shard needs K/N with 1 <= K <= N, not " + *text);
        shard = *parsed;
    }
    std::vector<SeriesFile> files;
    // shardPositions yields 0-based indices into the whole list; adding 1 gives the row position
    // that lets merged shard CSVs be put back in file order.
    for (std::size_t i : shardPositions(names.size(), shard)) files.push_back({i + 1, names[i]});
    return files;
}

SeriesSettings settingsFromArgs(const Args& args)
{
    SeriesSettings settings;
    settings.setup = fitSetupFromArgs(args);
    settings.seed = seedFromArgs(args);
    settings.chain = args.has("--chain");
    settings.importFiles = args.has(kImportFlag);
    if (auto jobs = args.value("--jobs")) {
        auto n = parseInteger(*jobs);
        // Zero, negative values and non-numbers are usage errors; without --jobs the settings keep
        // their own default.
        if (!n || *n < 1) throw UsageError("--jobs needs a positive integer, not " + *jobs);
        settings.jobs = static_cast<unsigned>(*n);
    }
    return settings;
}

// "[#####               ]  25/100" on one terminal line, redrawn as files finish.
class ProgressBar {
public:
    ProgressBar(std::ostream& err, std::size_t total, bool shown) : err_(err), total_(total), shown_(shown) {}
    void fileDone()
    {
        ++done_;
        if (!shown_) return;
        // The filled part is proportional to the share done: with 100 files and 25 done, 40 * 25 /
        // 100 = 10 hashes. A total of 0 counts as full.
        const std::size_t width = 40, filled = total_ ? width * done_ / total_ : width;
        // The bar is redrawn only when it grows, at the last file, or on every 16th file. This
        // keeps the terminal from being flooded with identical lines while the count still
        // advances.
        if (filled == lastFilled_ && done_ != total_ && done_ % 16 != 0) return;
        lastFilled_ = filled;
        err_ << "\r[" << std::string(filled, '#') << std::string(width - filled, ' ') << "] " << done_ << '/' << total_
             << std::flush;
    }
    void finish()
    {
        // This ends the carriage-return line so that later messages start on a fresh line; nothing
        // is printed if no file finished.
        if (shown_ && done_ > 0) err_ << '\n';
    }

private:
    std::ostream& err_;
    std::size_t total_, done_ = 0, lastFilled_ = 0;
    bool shown_;
};

int runBatch(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err)
{
    std::set<std::string> options = fitSetupOptions();
    options.insert({"--jobs", "--shard", "--csv", "--json", "-o"});
    Args args(argv, options, {"--chain", "--sort", "--merge", kImportFlag});
    if (args.has("--merge")) return runMerge(args, out);

    const std::vector<SeriesFile> files = selectFiles(args);
    SeriesSettings settings = settingsFromArgs(args);
    std::unique_ptr<SeriesRunner> runner;
    try {
        runner = std::make_unique<SeriesRunner>(settings);
    } catch (const FitSetupError& e) {
        throw UsageError(e.what());
    }
    if (auto note = runner->chainNote(files.size())) err << *note << '\n';
    if (settings.chain && args.has("--shard"))
        err << "With --shard each chain runs along this shard's files (every N-th file of the list)\n";

    ProgressBar progress(err, files.size(), isatty(STDERR_FILENO) == 1);
    SeriesCallbacks callbacks;
    callbacks.rowDone = [&progress](const SeriesRow&) { progress.fileDone(); };
    // run returns only when every selected file is done; the bar advances once per row through
    // rowDone.
    const std::vector<SeriesRow> rows = runner->run(files, callbacks);
    progress.finish();

    const std::vector<std::string>& names = runner->parameterNames();
    std::string csv = seriesCsvHeader(names), json;
    std::size_t failed = 0;
    for (const SeriesRow& row : rows) {
        csv += seriesCsvRow(row, names.size());
        json += seriesJsonLine(row, names);
        // A row counts as failed whenever it was not fitted, whether reading or fitting went
        // wrong.
        failed += row.fitted ? 0 : 1;
    }
    const auto jsonTarget = args.value("--json");
    // --csv wins over -o as the CSV target.
    const auto csvTarget = args.value("--csv") ? args.value("--csv") : args.value("-o");
    // The CSV is written when a target is named or when no JSON was asked for, so --json alone
    // writes only JSON. When both go to "-", the CSV comes first.
    if (csvTarget || !jsonTarget) writeOutput(csvTarget.value_or("-"), csv, out);
    if (jsonTarget) writeOutput(*jsonTarget, json, out);
    if (failed) err << failed << " of " << rows.size() << " files could not be fitted\n";
    // Even with some files failed, all outputs are written before 1 is returned.
    return failed ? kExitFailure : kExitOk;
}

// The registration runs during static initialisation; the constant only keeps its result.
const bool registered =
    registerCommand({"batch", "fit a circuit to a series of spectra on all cores", kHelp, runBatch});

}  // namespace
}  // namespace quorv::cli
