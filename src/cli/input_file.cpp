/*
 * Reads a FILE argument into memory once, then parses that same text either as a project or as
 * spectrum data. Both parse paths raise quorv::Error made of the kInvalidDataFile text and the
 * reader's failure reason.
 */
#include "input_file.h"

#include "files/project_file.h"
#include "files/text_file.h"
#include "support/error.h"

namespace quorv::cli {

InputFile readInputFile(const std::string& path, bool dfr)
{
    InputFile file{path, readTextFile(path), false};
    // With dfr the project test is skipped, so a .dfr file is never taken as a project.
    file.project = !dfr && isProjectText(file.text);
    return file;
}

ProjectData projectOrThrow(const InputFile& file)
{
    ProjectReadResult read = readProjectText(file.text);
    // The failure text is appended after ": " to kInvalidDataFile.
    if (!read.ok) throw Error(std::string(kInvalidDataFile) + ": " + read.failure);
    // Moves the parsed data out of the local result instead of copying it.
    return std::move(read.data);
}

MeasuredSpectrum spectrumOrThrow(const InputFile& file)
{
    DataReadResult read = readDataText(file.text);
    // Any layout readDataText accepts is taken here. The failure is reported the same way as for a
    // project.
    if (!read.ok) throw Error(std::string(kInvalidDataFile) + ": " + read.failure);
    return std::move(read.spectrum);
}

}  // namespace quorv::cli
