#pragma once

#include <string>
#include <string_view>

namespace quorv {

// Writes a whole file so that it is either replaced completely or left as it was:
// the text goes to a new temporary file in the target's folder, which is flushed
// to the disk and renamed over the target only once every byte is written. A
// failure (a full disk, a file-size limit, no permission, a missing folder)
// removes the temporary file and raises quorv::Error "Cannot write "PATH": REASON"
// with the system's reason; the old file, if any, keeps its contents.
//
// An existing file keeps its permission bits. A symbolic link is followed, so the
// file it points to is replaced and the link stays. A target that exists but is
// not a regular file (a device such as /dev/null, a pipe), and a name of a file
// the process has open (/dev/stdout, /dev/fd/N), cannot be replaced by renaming:
// they are written in place, as a shell redirection writes them.
void writeFileAtomically(const std::string& path, std::string_view text);

}  // namespace quorv
