#pragma once

#include <functional>
#include <string>
#include <vector>

namespace quorv {

// The texts of the command-line load: the usage text for "?", "-?" and "/?", and
// the one shown after the name of a file that does not exist.
inline constexpr const char* kCommandLineUsage = "Command line format: quorv1 [Path]data_file_name";
inline constexpr const char* kFileNotFoundSuffix = " file not found. ";
inline constexpr const char* kCommandLineFormat = "Command line format: quorv1 [Path]data file name";

// What the window does with its command line at start-up.
struct CommandLineStep {
    enum class Kind {
        Nothing,      // no argument
        ShowMessage,  // show message, load nothing
        LoadFile,     // load path with readCommandLineDataFile
    };
    Kind kind = Kind::Nothing;
    std::string message;
    std::string path;
};

// args are the program's arguments without its own name; only the first is used.
// exists tells whether a data file of that name is there (defaults to the disk).
CommandLineStep commandLineStep(const std::vector<std::string>& args,
                                const std::function<bool(const std::string&)>& exists = {});

}  // namespace quorv
