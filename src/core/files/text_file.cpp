#include "files/text_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "files/atomic_write.h"
#include "support/error.h"

namespace quorv {
namespace {

[[noreturn]] void raiseFileError(const char* action, const std::string& path)
{
    int code = errno;
    std::string reason = code != 0 ? std::strerror(code) : "unknown error";
    throw Error(std::string("Cannot ") + action + " \"" + path + "\": " + reason);
}

// The UTF-8 byte-order mark some programs put at the start of a text file.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string readBytes(const std::string& path)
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

}  // namespace

bool fileExists(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

std::string readTextFile(const std::string& path)
{
    std::string text = readBytes(path);
    // The mark is invisible; left in place it would be part of the first line or token.
    if (text.starts_with(kByteOrderMark)) text.erase(0, kByteOrderMark.size());
    return text;
}

void writeTextFile(const std::string& path, std::string_view text) { writeFileAtomically(path, text); }

void appendToFile(const std::string& path, std::string_view text)
{
    // The whole file is written anew, so a failure leaves the old lines as they were.
    std::string contents = fileExists(path) ? readBytes(path) : std::string();
    contents.append(text);
    writeFileAtomically(path, contents);
}

std::string folderOf(const std::string& path) { return std::filesystem::path(path).parent_path().string(); }

}  // namespace quorv
