#pragma once

#include <string>
#include <string_view>

#include "files/data_layouts.h"
#include "workspace/impedance_data.h"

namespace quorv {

// The one message of every failed load, shown by the window as it stands.
inline constexpr const char* kInvalidDataFile = "Invalid data file";

// The outcome of reading a spectrum data file. The spectrum is read into this
// temporary, so a failed load leaves the caller's workspace untouched: the caller
// replaces its measured spectrum only when ok is true.
struct DataReadResult {
    bool ok = false;
    DataLayout layout = DataLayout::SpectrumFile;
    MeasuredSpectrum spectrum;  // empty unless ok
    std::string failure;        // why and where the file is invalid (for the CLI); "" when ok
    // Said to the user beside a successful load: a file that ends before the points
    // it announces loads the points it holds, and this tells how many; "" otherwise.
    std::string note;
};

// The note of a file that holds fewer points than it announces.
std::string shortFileNote(std::size_t held, std::size_t announced);

// "Open Data File": the layout chosen by the first line, any of the five.
DataReadResult readDataText(std::string_view text);

// The data file named on the command line: "VERSION8.0" or else the spectrum file
// layout (the other layouts are not recognised there).
DataReadResult readCommandLineDataText(std::string_view text);

// "Import..." of an Autolab 4.9 ".dfr" file: the first line is ignored, the rest
// is the VERSION8.0 layout from its count line on.
DataReadResult readDfrText(std::string_view text);

// The same, reading the named file first. A file that cannot be opened raises
// quorv::Error with the system's reason (not "Invalid data file").
DataReadResult readDataFile(const std::string& path);
DataReadResult readCommandLineDataFile(const std::string& path);
DataReadResult readDfrFile(const std::string& path);

// For commands that need a spectrum or nothing: the spectrum of readDataFile, or
// quorv::Error("Invalid data file: <failure>").
MeasuredSpectrum loadSpectrumOrThrow(const std::string& path);

}  // namespace quorv
