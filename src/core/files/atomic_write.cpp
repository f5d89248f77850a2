#include "files/atomic_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>

#include "support/error.h"

namespace quorv {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void raiseWriteError(const std::string& path, int code)
{
    throw Error("Cannot write \"" + path + "\": " + std::strerror(code));
}

// Writes every byte, resuming after a short write or an interrupted call; the
// system's error code on failure, 0 on success.
int writeAll(int fd, std::string_view text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// A device or a pipe: opened, truncated where it can be, and written as it is.
void writeInPlace(const std::string& path, const fs::path& target, std::string_view text)
{
    const int fd = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) raiseWriteError(path, errno);
    int code = writeAll(fd, text);
    if (::close(fd) != 0 && code == 0) code = errno;
    if (code != 0) raiseWriteError(path, code);
}

// A new file beside the target, hidden, with a random suffix: O_EXCL makes sure an
// existing file (a second writer's temporary file, say) is never taken over. Its
// permission bits are the ordinary ones of a new file (0666 less the umask).
int createTemporary(const fs::path& folder, const std::string& name, fs::path& temporary)
{
    // Long names are cut so that the suffix still fits the system's name limit.
    const std::string base = "." + name.substr(0, 200) + ".tmp-";
    std::random_device entropy;
    std::uniform_int_distribution<int> digit(0, 35);
    static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string suffix;
        for (int k = 0; k < 8; ++k) suffix += kDigits[digit(entropy)];
        temporary = folder / (base + suffix);
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool inProcessFiles(const fs::path& path) { return path.string().starts_with("/proc/"); }

// The file a path names, following symbolic links one by one. None for a path that
// leads into /proc (/dev/stdout, /dev/fd/1, /proc/self/fd/1): it names a file the
// process has open, which is written in place as a shell redirection would.
std::optional<fs::path> resolvedTarget(const std::string& path)
{
    fs::path target(path);
    for (int hop = 0; hop < 40; ++hop) {
        if (inProcessFiles(target)) return std::nullopt;
        std::error_code ec;
        if (!fs::is_symlink(target, ec)) break;
        fs::path next = fs::read_symlink(target, ec);
        if (ec) break;
        if (next.is_relative()) next = target.parent_path() / next;
        target = next.lexically_normal();
    }
    return target;
}

}  // namespace

void writeFileAtomically(const std::string& path, std::string_view text)
{
    const std::optional<fs::path> resolved = resolvedTarget(path);
    if (!resolved) {
        writeInPlace(path, fs::path(path), text);
        return;
    }
    const fs::path& target = *resolved;
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) raiseWriteError(path, EISDIR);
    if (exists && !S_ISREG(existing.st_mode)) {
        writeInPlace(path, target, text);
        return;
    }

    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    fs::path temporary;
    const int fd = createTemporary(folder, target.filename().string(), temporary);
    if (fd < 0) raiseWriteError(path, errno);
    int code = writeAll(fd, text);
    if (code == 0 && exists && ::fchmod(fd, existing.st_mode & 07777) != 0) code = errno;
    // On the disk before the rename, so that a crash cannot leave an empty file in
    // place of the old one.
    if (code == 0 && ::fsync(fd) != 0) code = errno;
    if (::close(fd) != 0 && code == 0) code = errno;
    if (code == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) code = errno;
    if (code != 0) {
        ::unlink(temporary.c_str());
        raiseWriteError(path, code);
    }
}

}  // namespace quorv
