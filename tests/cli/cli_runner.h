#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "temp_folder.h"

namespace quorv::test {

struct CliResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string shellQuote(const std::string& s)
{
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// How the shell starts quorv, for the tests of failing writes.
struct ShellSetup {
    std::string before;        // shell commands run first, e.g. "ulimit -f 1"
    std::string stdoutTarget;  // a file that standard output is redirected to ("" = the pipe)
};

// Runs the built quorv with the arguments and collects its exit code and output.
inline CliResult runQuorv(const std::vector<std::string>& args, const ShellSetup& shell = {})
{
    // ctest runs test processes side by side: the name carries the process id.
    static int counter = 0;
    std::string errFile =
        testing::TempDir() + "quorv_err_" + std::to_string(getpid()) + "_" + std::to_string(++counter) + ".txt";
    std::string command = shell.before.empty() ? "" : shell.before + "; ";
    command += shellQuote(QUORV_CLI);
    for (const std::string& a : args) command += " " + shellQuote(a);
    command += " 2>" + shellQuote(errFile);
    if (!shell.stdoutTarget.empty()) command += " >" + shellQuote(shell.stdoutTarget);
    CliResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.out.append(buffer.data(), n);
    int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream err(errFile, std::ios::binary);
    std::stringstream ss;
    ss << err.rdbuf();
    result.err = ss.str();
    return result;
}

// The lines of a command's output (a CR of CR LF stays at the end of its line).
inline std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) out.push_back(line);
    return out;
}

// The numbers on one line of a command's output.
inline std::vector<double> fieldsOf(const std::string& line)
{
    std::vector<double> v;
    std::istringstream in(line);
    double x;
    while (in >> x) v.push_back(x);
    return v;
}

inline std::string sourcePath(const std::string& relative) { return std::string(QUORV_SOURCE_DIR) + "/" + relative; }

// A file of the shared peer data beside the checkout.
inline std::string peer(const std::string& name) { return std::string(QUORV_PEERS_DIR) + "/" + name; }

// A file's bytes ("" when it cannot be read).
inline std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The number in column `column` (0-based, blank separated) of a table line.
inline double field(const std::string& line, int column)
{
    std::istringstream in(line);
    std::string item;
    for (int i = 0; i <= column; ++i) in >> item;
    return std::stod(item);
}

using TempFolderTest = testsupport::TempFolder;

}  // namespace quorv::test
