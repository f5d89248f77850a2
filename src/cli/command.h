#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace quorv::cli {

// Exit codes of every subcommand.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // the program's own message on standard error
inline constexpr int kExitUsage = 2;    // a malformed command line

struct Command {
    std::string name;
    std::string summary;  // one line for "quorv --help"
    std::string help;     // the full text for "quorv NAME --help"
    std::function<int(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)> run;
};

// Each subcommand's file registers itself with a static initialiser.
bool registerCommand(Command command);
const std::vector<Command>& commands();

}  // namespace quorv::cli
