/*
 * Dispatches the quorv command line to a registered command and maps the outcome to an exit code.
 * Commands add themselves to a shared table through registerCommand. runCommand matches the first
 * argument against that table, answers help requests itself, and turns exceptions into messages.
 * main wires standard output and standard error to their buffers and checks the output only once
 * the command has finished.
 */
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "args.h"
#include "command.h"
#include "standard_streams.h"

namespace quorv::cli {

std::vector<Command>& commandTable()
{
    // A function-local static is built on first use, so registrations made while other files are
    // statically initialised find the table ready.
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
    for (const Command& c : commands())
        out << "  " << c.name << std::string(c.name.size() < 12 ? 12 - c.name.size() : 1, ' ') << c.summary << '\n';
    out << "\nRun \"quorv COMMAND --help\" for the options of one command.\n";
}

int runCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (args.empty()) {
        printOverview(err);
        return kExitUsage;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        printOverview(out);
        return kExitOk;
    }
    for (const Command& c : commands()) {
        if (c.name != args[0]) continue;
        std::vector<std::string> rest(args.begin() + 1, args.end());
        // A help flag anywhere after the command name wins over running the command, even where it
        // would be an option's value.
        for (const std::string& a : rest) {
            if (a == "--help" || a == "-h") {
                out << c.help;
                return kExitOk;
            }
        }
        try {
            return c.run(rest, out, err);
        } catch (const UsageError& e) {
            err << "quorv " << c.name << ": " << e.what() << "\nRun \"quorv " << c.name << " --help\" for usage.\n";
            return kExitUsage;
        } catch (const std::exception& e) {
            err << e.what() << '\n';
            return kExitFailure;
        }
    }
    err << "quorv: unknown command \"" << args[0] << "\"\n";
    printOverview(err);
    return kExitUsage;
}

}  // namespace
}  // namespace quorv::cli

int main(int argc, char** argv)
{
    using namespace quorv::cli;
    // Past a file-size limit a write then fails with its reason instead of ending
    // the program silently, so that the failure can be reported.
    std::signal(SIGXFSZ, SIG_IGN);
    CheckedOutputBuffer outBuffer(1);
    EscapingLineBuffer errBuffer(2);
    std::ostream out(&outBuffer);
    std::ostream err(&errBuffer);

    int code = runCommand(std::vector<std::string>(argv + 1, argv + argc), out, err);
    // Every command's output is checked here, once it is complete.
    if (const int failure = outBuffer.finish()) {
        err << standardOutputFailure(failure) << '\n';
        code = kExitFailure;
    }
    err.flush();
    return code;
}
