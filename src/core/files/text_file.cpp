#include "files/text_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/error.h"

namespace quorv {
namespace {

[[noreturn]] void raiseFileError(const char* action, const std::string& path)
{
    int code = errno;
    std::string reason = code != 0 ? std::strerror(code) : "unknown error";
    throw Error(std::string("Cannot ") + action + " \"" + path + "\": " + reason);
}

void writeOrRaise(std::ofstream& out, const std::string& path, std::string_view text)
{
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    if (!out) raiseFileError("write", path);
}

}  // namespace

bool fileExists(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

std::string readTextFile(const std::string& path)
{
    // A folder opens as a stream here and would read as an empty text.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        errno = EISDIR;
        raiseFileError("read", path);
    }
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) raiseFileError("open", path);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) raiseFileError("read", path);
    return std::move(buffer).str();
}

void writeTextFile(const std::string& path, std::string_view text)
{
    errno = 0;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) raiseFileError("create", path);
    writeOrRaise(out, path, text);
}

void appendToFile(const std::string& path, std::string_view text)
{
    errno = 0;
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (!out) raiseFileError("open", path);
    writeOrRaise(out, path, text);
}

std::string folderOf(const std::string& path)
{
    return std::filesystem::path(path).parent_path().string();
}

}  // namespace quorv
