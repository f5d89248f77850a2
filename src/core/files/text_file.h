#pragma once

#include <string>
#include <string_view>

namespace quorv {

// Whole-file text input and output of the readers and writers. Failures raise
// quorv::Error with the file name and the system's reason; the window shows it in
// its generic error dialog and the CLI prints it. Every write replaces the file
// only once it is complete (writeFileAtomically), so a failed write never leaves
// a partial file in place of a good one.

bool fileExists(const std::string& path);

// The file's bytes, unchanged (no line-end translation), except that a UTF-8
// byte-order mark at the start is dropped: every reader sees the text after it.
std::string readTextFile(const std::string& path);

// Creates the file or replaces an existing one.
void writeTextFile(const std::string& path, std::string_view text);

// Appends to the file, creating it when the name is new ("Add Results To File"
// lets the user start a results log from its save dialog). The file is rewritten
// whole with the text added, so a failure keeps its old lines.
void appendToFile(const std::string& path, std::string_view text);

// The folder of a file name, which becomes the remembered directory after a load
// or a save ("" for a bare name).
std::string folderOf(const std::string& path);

}  // namespace quorv
