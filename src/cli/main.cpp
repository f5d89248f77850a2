#include <iostream>
#include <string>
#include <vector>

#include "args.h"
#include "command.h"

namespace quorv::cli {

std::vector<Command>& commandTable()
{
    static std::vector<Command> table;
    return table;
}

bool registerCommand(Command command)
{
    commandTable().push_back(std::move(command));
    return true;
}

const std::vector<Command>& commands() { return commandTable(); }

namespace {

void printOverview(std::ostream& out)
{
    out << "quorv - command-line tool of Quorvane, impedance spectrum analysis\n\n"
           "Usage: quorv COMMAND [OPTIONS]\n\nCommands:\n";
    for (const Command& c : commands()) out << "  " << c.name << std::string(c.name.size() < 12 ? 12 - c.name.size() : 1, ' ') << c.summary << '\n';
    out << "\nRun \"quorv COMMAND --help\" for the options of one command.\n";
}

}  // namespace
}  // namespace quorv::cli

int main(int argc, char** argv)
{
    using namespace quorv::cli;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        printOverview(std::cerr);
        return kExitUsage;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        printOverview(std::cout);
        return kExitOk;
    }
    for (const Command& c : commands()) {
        if (c.name != args[0]) continue;
        std::vector<std::string> rest(args.begin() + 1, args.end());
        for (const std::string& a : rest) {
            if (a == "--help" || a == "-h") {
                std::cout << c.help;
                return kExitOk;
            }
        }
        try {
            return c.run(rest, std::cout, std::cerr);
        } catch (const UsageError& e) {
            std::cerr << "quorv " << c.name << ": " << e.what() << "\nRun \"quorv " << c.name
                      << " --help\" for usage.\n";
            return kExitUsage;
        } catch (const std::exception& e) {
            std::cerr << e.what() << '\n';
            return kExitFailure;
        }
    }
    std::cerr << "quorv: unknown command \"" << args[0] << "\"\n";
    printOverview(std::cerr);
    return kExitUsage;
}
