/*
 * Checks, through one parameterised table, how commandLineStep turns the program's arguments into
 * a start-up step: do nothing, show a message, or load a file. The existence check passed in
 * accepts only two names, so each case decides between a missing and an existing file without
 * touching the disk.
 */
#include <ostream>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/command_line_load.h"

namespace quorv {
namespace {

using Kind = CommandLineStep::Kind;

// One row of the table. Message and path are compared as strings, so "" means the step must leave
// them empty.
struct CommandLineCase {
    const char* name;
    std::vector<std::string> args;
    Kind kind;
    const char* message;
    const char* path;
};

// Lets googletest print a failing case by its name instead of dumping its bytes.
void PrintTo(const CommandLineCase& c, std::ostream* os) { *os << c.name; }

class CommandLine : public testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLine, ChoosesTheStartUpStep)
{
    const CommandLineCase& c = GetParam();
    // "?.txt" exists, so its case shows that only the exact forms "?", "-?" and "/?" ask for the
    // format message.
    auto exists = [](const std::string& name) { return name == "spectrum.txt" || name == "?.txt"; };
    CommandLineStep step = commandLineStep(c.args, exists);
    EXPECT_EQ(step.kind, c.kind);
    EXPECT_EQ(step.message, c.message);
    EXPECT_EQ(step.path, c.path);
}

// Only the first argument is looked at: in OnlyTheFirstCounts a trailing "/?" changes nothing.
const CommandLineCase kCommandLineCases[] = {
    {"NoArgument", {}, Kind::Nothing, "", ""},
    {"Question", {"?"}, Kind::ShowMessage, "Command line format: quorv1 [Path]data_file_name", ""},
    {"DashQuestion", {"-?"}, Kind::ShowMessage, "Command line format: quorv1 [Path]data_file_name", ""},
    {"SlashQuestion", {"/?"}, Kind::ShowMessage, "Command line format: quorv1 [Path]data_file_name", ""},
    {"Missing",
     {"gone.txt"},
     Kind::ShowMessage,
     "gone.txt file not found. Command line format: quorv1 [Path]data file name",
     ""},
    {"Existing", {"spectrum.txt"}, Kind::LoadFile, "", "spectrum.txt"},
    {"OnlyTheFirstCounts", {"spectrum.txt", "/?"}, Kind::LoadFile, "", "spectrum.txt"},
    {"FileNamedLikeAQuestion", {"?.txt"}, Kind::LoadFile, "", "?.txt"},
};
INSTANTIATE_TEST_SUITE_P(Table, CommandLine, testing::ValuesIn(kCommandLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorv
