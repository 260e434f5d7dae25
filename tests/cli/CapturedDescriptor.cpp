/*
 * Points a descriptor at a file through dup2 and keeps a duplicate of the original, whose value
 * also tells the destructor whether a restore is still due.
 */
#include "tests/cli/CapturedDescriptor.h"

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <cstdio>
#include <stdexcept>

namespace clitest {

CapturedDescriptor::CapturedDescriptor(int fd) : fd_(fd) {
    // Text still buffered in stdio would otherwise reach the capture file instead of its old
    // destination.
    std::fflush(nullptr);
    saved_ = dup(fd);
    const int file = open((folder_ / "captured").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (saved_ < 0 || file < 0 || dup2(file, fd) < 0) throw std::runtime_error("cannot capture a descriptor");
    close(file);
}

CapturedDescriptor::~CapturedDescriptor() {
    if (saved_ >= 0) Finish();
}

std::string CapturedDescriptor::Finish() {
    std::fflush(nullptr);
    dup2(saved_, fd_);
    close(saved_);
    saved_ = -1;
    return folder_.Read("captured");
}

}  // namespace clitest
