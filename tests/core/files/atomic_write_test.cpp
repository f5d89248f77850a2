#include "files/atomic_write.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "files/text_file.h"
#include "support/error.h"
#include "temp_folder.h"

namespace quorv {
namespace {

using AtomicWrite = testsupport::TempFolder;

// The message of the error a write raises, "" when it succeeds.
std::string writeFailure(const std::function<void()>& write)
{
    try {
        write();
    } catch (const Error& e) {
        return e.what();
    }
    return "";
}

// Runs a write in a child process whose files may not grow beyond `limit` bytes, as
// under "ulimit -f"; true when the write failed with the file-size error.
bool failsUnderFileSizeLimit(rlim_t limit, const std::function<void()>& write)
{
    const pid_t child = fork();
    if (child == 0) {
        struct rlimit size {
            limit, limit
        };
        signal(SIGXFSZ, SIG_IGN);
        const bool ok =
            setrlimit(RLIMIT_FSIZE, &size) == 0 && writeFailure(write).find("File too large") != std::string::npos;
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(AtomicWrite, ReplacesTheFileAndKeepsItsPermissions)
{
    const std::string file = path("out.txt");
    writeFileAtomically(file, "first");
    std::filesystem::permissions(file, std::filesystem::perms(0640));
    writeFileAtomically(file, "second, longer");
    EXPECT_EQ(readTextFile(file), "second, longer");
    EXPECT_EQ(std::filesystem::status(file).permissions(), std::filesystem::perms(0640));
    EXPECT_EQ(folderNames(), std::vector<std::string>{"out.txt"});
}

TEST_F(AtomicWrite, FollowsASymbolicLink)
{
    const std::string file = path("data.txt");
    writeFileAtomically(file, "old");
    std::filesystem::create_symlink("data.txt", path("link.txt"));
    writeFileAtomically(path("link.txt"), "new");
    EXPECT_TRUE(std::filesystem::is_symlink(path("link.txt")));
    EXPECT_EQ(readTextFile(file), "new");
    EXPECT_EQ(folderNames(), (std::vector<std::string>{"data.txt", "link.txt"}));
}

// A write that fails part-way (here at a file-size limit) leaves the old file as it
// was and no temporary file beside it; so does an append to a results file.
TEST_F(AtomicWrite, AFailureKeepsTheOldFileAndLeavesNothingBehind)
{
    const std::string file = path("spectrum.txt");
    writeFileAtomically(file, "the old contents\r\n");
    const std::string large(100000, 'x');
    EXPECT_TRUE(failsUnderFileSizeLimit(4096, [&] { writeFileAtomically(file, large); }));
    EXPECT_TRUE(failsUnderFileSizeLimit(4096, [&] { writeTextFile(file, large); }));
    EXPECT_TRUE(failsUnderFileSizeLimit(4096, [&] { appendToFile(file, large); }));
    EXPECT_EQ(readTextFile(file), "the old contents\r\n");
    EXPECT_EQ(folderNames(), std::vector<std::string>{"spectrum.txt"});
}

TEST_F(AtomicWrite, FailuresGiveTheSystemsReason)
{
    const std::string missing = path("no_folder/out.txt");
    EXPECT_EQ(writeFailure([&] { writeFileAtomically(missing, "x"); }),
              "Cannot write \"" + missing + "\": No such file or directory");
    EXPECT_EQ(writeFailure([&] { writeFileAtomically(dir_.string(), "x"); }),
              "Cannot write \"" + dir_.string() + "\": Is a directory");
    // A device is written in place; it cannot be replaced by a renamed file.
    EXPECT_EQ(writeFailure([] { writeFileAtomically("/dev/full", "x"); }),
              "Cannot write \"/dev/full\": No space left on device");
    EXPECT_EQ(writeFailure([] { writeFileAtomically("/dev/null", "x"); }), "");
    EXPECT_TRUE(folderNames().empty());
}

TEST_F(AtomicWrite, AFolderWithoutWritePermissionKeepsTheOldFile)
{
    if (geteuid() == 0) GTEST_SKIP() << "the superuser may write into any folder";
    const std::string file = path("out.txt");
    writeFileAtomically(file, "old");
    std::filesystem::permissions(dir_, std::filesystem::perms(0555));
    EXPECT_EQ(writeFailure([&] { writeFileAtomically(file, "new"); }),
              "Cannot write \"" + file + "\": Permission denied");
    EXPECT_EQ(readTextFile(file), "old");
}

}  // namespace
}  // namespace quorv
