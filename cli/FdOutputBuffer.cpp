/*
 * Bytes go straight to the descriptor: overflow passes its single byte to xsputn, which repeats
 * partial writes until the block is out or a write fails.
 */
#include "cli/FdOutputBuffer.h"

#include <cerrno>

#include "cli/FileAccess.h"

FdOutputBuffer::int_type FdOutputBuffer::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char byte = traits_type::to_char_type(c);
    return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
}

std::streamsize FdOutputBuffer::xsputn(const char* text, std::streamsize count) {
    std::streamsize done = 0;
    while (error_ == 0 && done < count) {
        const long wrote = WriteSome(fd_, text + done, static_cast<std::size_t>(count - done));
        if (wrote >= 0) {
            done += wrote;
        } else if (errno != EINTR) {
            // Every later xsputn then returns 0 without writing, so the first failure's errno
            // survives.
            error_ = errno;
        }
    }
    return done;
}
