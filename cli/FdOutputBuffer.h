// An unbuffered stream buffer over a file descriptor, for writers that hand
// over large blocks themselves. It keeps the system's reason for a failure.
#pragma once

#include <streambuf>

class FdOutputBuffer final : public std::streambuf {
public:
    explicit FdOutputBuffer(int fd) : fd_(fd) {}

    // The errno of the first failed write; 0 while none failed.
    int error() const { return error_; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;

private:
    int fd_;
    int error_ = 0;
};
