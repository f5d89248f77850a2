#include "standard_streams.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "text/printable_text.h"

namespace quorv::cli {
namespace {

constexpr std::size_t kBufferSize = 1 << 16;

// Writes every byte, resuming after short writes and interrupted calls; the
// system's error code on failure, 0 on success.
int writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

}  // namespace

CheckedOutputBuffer::CheckedOutputBuffer(int fd) : fd_(fd), buffer_(kBufferSize)
{
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

CheckedOutputBuffer::~CheckedOutputBuffer() { writeBuffered(); }

bool CheckedOutputBuffer::writeBuffered()
{
    const std::string_view pending(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    // After a failure the rest is dropped: the output is lost either way.
    if (error_ == 0 && !pending.empty()) error_ = writeAll(fd_, pending);
    return error_ == 0;
}

CheckedOutputBuffer::int_type CheckedOutputBuffer::overflow(int_type c)
{
    if (!writeBuffered()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int CheckedOutputBuffer::sync() { return writeBuffered() ? 0 : -1; }

std::streamsize CheckedOutputBuffer::xsputn(const char* s, std::streamsize n)
{
    if (n >= epptr() - pptr()) {
        // A long text goes out at once, after what is buffered.
        if (!writeBuffered()) return 0;
        error_ = writeAll(fd_, std::string_view(s, static_cast<std::size_t>(n)));
        return error_ == 0 ? n : 0;
    }
    traits_type::copy(pptr(), s, static_cast<std::size_t>(n));
    pbump(static_cast<int>(n));
    return n;
}

int CheckedOutputBuffer::finish()
{
    writeBuffered();
    return error_;
}

EscapingLineBuffer::~EscapingLineBuffer() { writeLine(); }

void EscapingLineBuffer::writeLine()
{
    if (line_.empty()) return;
    // Nothing can report a failure to write a message any more.
    writeAll(fd_, printableLines(line_));
    line_.clear();
}

EscapingLineBuffer::int_type EscapingLineBuffer::overflow(int_type c)
{
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    line_ += traits_type::to_char_type(c);
    if (line_.back() == '\n') writeLine();
    return c;
}

int EscapingLineBuffer::sync()
{
    writeLine();
    return 0;
}

std::string standardOutputFailure(int code)
{
    return std::string("Cannot write standard output: ") + std::strerror(code);
}

}  // namespace quorv::cli
