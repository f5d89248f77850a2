#pragma once

#include <string>

#include "files/data_reader.h"
#include "files/project_data.h"

namespace quorv::cli {

// How info, convert and fit tell a project from a data file, for their help texts.
inline constexpr const char* kProjectRecognitionHelp =
    "A project file (.qvp, \"Save Project\") has no marker word: a file is taken as a\n"
    "project when its first items read as \"Open Project\" reads them - the measured,\n"
    "fitted and simulated point counts with their point lines, then the circuit code\n"
    "line (\"*\" or a code). A spectrum file ends after its points; the other data\n"
    "layouts do not start with a count. The name's extension does not matter.\n";

// A FILE argument, read once and recognised as a project or a spectrum data file.
struct InputFile {
    std::string path;
    std::string text;
    bool project = false;
};

// Reads the file (a file that cannot be read raises quorv::Error with the reason).
// With dfr the file is an Autolab .dfr file and never a project.
InputFile readInputFile(const std::string& path, bool dfr = false);

// The project of a project file, or quorv::Error "Invalid data file: line ...".
ProjectData projectOrThrow(const InputFile& file);

// The spectrum of a data file in any layout "Open Data File" reads, or quorv::Error
// "Invalid data file: line ...".
MeasuredSpectrum spectrumOrThrow(const InputFile& file);

}  // namespace quorv::cli
