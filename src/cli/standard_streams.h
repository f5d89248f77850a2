#pragma once

#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace quorv::cli {

// Standard output that remembers why a write failed: the commands write to it as to
// any stream, and main asks at the end whether everything reached its place (a full
// disk, a file-size limit or a closed pipe make it fail), so that a lost output is
// never reported as success.
class CheckedOutputBuffer : public std::streambuf {
public:
    explicit CheckedOutputBuffer(int fd);
    ~CheckedOutputBuffer() override;

    // Writes what is buffered; the system's error code of the first failed write, 0
    // when every write succeeded.
    int finish();

protected:
    int_type overflow(int_type c) override;
    int sync() override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;

private:
    bool writeBuffered();

    int fd_;
    int error_ = 0;
    std::vector<char> buffer_;
};

// Standard error for messages: every byte that is not printable text is shown
// escaped (\x01), so a message quoting a file or an argument never sends control
// characters to the terminal. Line ends are kept. A line is written when it ends or
// the stream is flushed (a progress line redrawn after "\r").
class EscapingLineBuffer : public std::streambuf {
public:
    explicit EscapingLineBuffer(int fd) : fd_(fd) {}
    ~EscapingLineBuffer() override;

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    void writeLine();

    int fd_;
    std::string line_;
};

// "Cannot write standard output: REASON".
std::string standardOutputFailure(int code);

}  // namespace quorv::cli
