/*
 * Shared input and output steps of the analysis commands. Both loaders insist on exactly one
 * positional FILE before reading it: one through readSpectrumArgument, which gets err for its
 * notes, and one through loadSpectrumOrThrow. The result goes either to the -o file or to the
 * given stream.
 */
#include "analysis_support.h"

#include <ostream>

#include "files/data_reader.h"
#include "files/text_file.h"
#include "data_file_input.h"

namespace quorv::cli {

MeasuredSpectrum loadAnalysisInput(const Args& args, const char* command, std::ostream& err)
{
    if (args.positional().size() != 1) throw UsageError(std::string(command) + " needs exactly one data FILE");
    return readSpectrumArgument(args, args.positional().front(), err);
}

MeasuredSpectrum loadAnalysisInput(const Args& args, const char* command)
{
    if (args.positional().size() != 1) throw UsageError(std::string(command) + " needs exactly one data FILE");
    return loadSpectrumOrThrow(args.positional().front());
}

void emitResult(const Args& args, std::ostream& out, const std::string& text)
{
    // With -o, nothing is written to out.
    if (auto file = args.value("-o")) {
        writeTextFile(*file, text);
        return;
    }
    out << text;
}

void noteUndefinedResiduals(std::ostream& err, size_t count)
{
    if (count == 0) return;
    err << "note: " << count
        << " residual(s) belong to a measured value of 0, which has no relative residual; written as 0\n";
}

}  // namespace quorv::cli
