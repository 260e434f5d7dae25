#include "cli/InputText.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "cli/FileAccess.h"

namespace {

[[noreturn]] void ThrowReadError(const std::string& path, int error) {
    throw std::runtime_error("cannot read " + InputDisplayName(path) + ": " + std::strerror(error));
}

}  // namespace

std::string InputDisplayName(const std::string& path) { return path == "-" ? "<stdin>" : path; }

std::string ReadInputText(const std::string& path) {
    const bool standardInput = path == "-";
    const int fd = standardInput ? kStandardInput : OpenForReading(path);
    if (fd < 0) ThrowReadError(path, errno);
    std::string text;
    char block[1 << 16];
    for (;;) {
        const long got = ReadSome(fd, block, sizeof block);
        if (got > 0) {
            text.append(block, static_cast<std::size_t>(got));
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
            const int error = errno;
            if (!standardInput) CloseFile(fd);
            ThrowReadError(path, error);
        }
    }
    if (!standardInput) CloseFile(fd);
    return text;
}
