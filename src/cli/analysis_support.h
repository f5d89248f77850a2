#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "args.h"
#include "workspace/impedance_data.h"

namespace quorv::cli {

// The measured spectrum of the one positional FILE argument, read in any of the
// data layouts (or, with --import, through the importers, whose notes go to err);
// a file that cannot be read raises "Invalid data file: ...".
MeasuredSpectrum loadAnalysisInput(const Args& args, const char* command, std::ostream& err);
// The same for commands without --import.
MeasuredSpectrum loadAnalysisInput(const Args& args, const char* command);

// Writes text to the file named by -o, or to out when there is none.
void emitResult(const Args& args, std::ostream& out, const std::string& text);

// A note on standard error when relative residuals were written as 0 because the
// measured value was 0.
void noteUndefinedResiduals(std::ostream& err, size_t count);

}  // namespace quorv::cli
