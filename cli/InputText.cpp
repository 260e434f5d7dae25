#include "InputText.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace {

[[noreturn]] void ThrowReadError(const std::string& path, int error) {
    throw std::runtime_error("cannot read " + InputDisplayName(path) + ": " + std::strerror(error));
}

}  // namespace

std::string InputDisplayName(const std::string& path) { return path == "-" ? "<stdin>" : path; }

std::string ReadInputText(const std::string& path) {
    const bool standardInput = path == "-";
    const int fd = standardInput ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) ThrowReadError(path, errno);
    std::string text;
    char block[1 << 16];
    for (;;) {
        const ssize_t got = read(fd, block, sizeof block);
        if (got > 0) {
            text.append(block, static_cast<std::size_t>(got));
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
            const int error = errno;
            if (!standardInput) close(fd);
            ThrowReadError(path, error);
        }
    }
    if (!standardInput) close(fd);
    return text;
}
