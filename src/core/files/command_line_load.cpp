/*
 * Chooses the start-up action from the first program argument: "?", "-?" or "/?" show the usage
 * text, a name that does not exist shows the not-found message, and any other name is loaded.
 */
#include "files/command_line_load.h"

#include "files/text_file.h"

namespace quorv {

CommandLineStep commandLineStep(const std::vector<std::string>& args,
                                const std::function<bool(const std::string&)>& exists)
{
    CommandLineStep step;
    if (args.empty()) return step;
    const std::string& argument = args.front();
    if (argument == "?" || argument == "-?" || argument == "/?") {
        step.kind = CommandLineStep::Kind::ShowMessage;
        step.message = kCommandLineUsage;
        return step;
    }
    // A given exists callback replaces the disk check, so callers can decide which names count as
    // existing.
    bool found = exists ? exists(argument) : fileExists(argument);
    if (!found) {
        step.kind = CommandLineStep::Kind::ShowMessage;
        step.message = argument + kFileNotFoundSuffix + kCommandLineFormat;
        return step;
    }
    step.kind = CommandLineStep::Kind::LoadFile;
    step.path = argument;
    return step;
}

}  // namespace quorv
