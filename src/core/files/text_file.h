#pragma once

#include <string>
#include <string_view>

namespace quorv {

// Whole-file text input and output of the readers and writers. Failures raise
// quorv::Error with the file name and the system's reason; the window shows it in
// its generic error dialog and the CLI prints it.

bool fileExists(const std::string& path);

// The file's bytes, unchanged (no line-end translation).
std::string readTextFile(const std::string& path);

// Creates the file or replaces an existing one.
void writeTextFile(const std::string& path, std::string_view text);

// Appends to the file, creating it when the name is new ("Add Results To File"
// lets the user start a results log from its save dialog).
void appendToFile(const std::string& path, std::string_view text);

// The folder of a file name, which becomes the remembered directory after a load
// or a save ("" for a bare name).
std::string folderOf(const std::string& path);

}  // namespace quorv
