#include "cli/InputText.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "cli/FileAccess.h"
#include "cli/Interrupt.h"

namespace {

[[noreturn]] void ThrowReadError(const std::string& path, int error) {
    throw std::runtime_error("cannot read " + InputDisplayName(path) + ": " + std::strerror(error));
}

// Follows the line ends of the text read so far: the number of the line under
// way, and its length.
class LineLimit {
public:
    explicit LineLimit(const std::string& path) : path_(path) {}

    void Take(const char* block, std::size_t size) {
        const char* end = block + size;
        for (const char* at = block;;) {
            const char* lineEnd = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
            length_ += static_cast<std::size_t>((lineEnd == nullptr ? end : lineEnd) - at);
            if (length_ > kMaxInputLineBytes) {
                throw std::runtime_error(InputDisplayName(path_) + ": line " + std::to_string(line_) +
                                         " is longer than " + std::to_string(kMaxInputLineBytes >> 20) +
                                         " MiB; no OBJ statement is that long");
            }
            if (lineEnd == nullptr) return;
            ++line_;
            length_ = 0;
            at = lineEnd + 1;
        }
    }

private:
    const std::string& path_;
    std::size_t line_ = 1;
    std::size_t length_ = 0;
};

}  // namespace

std::string InputDisplayName(const std::string& path) { return path == "-" ? "<stdin>" : path; }

namespace {

// limit null: bytes, with no line limit.
std::string ReadWhole(const std::string& path, LineLimit* limit) {
    const bool standardInput = path == "-";
    const int fd = standardInput ? kStandardInput : OpenForReading(path);
    if (fd < 0) ThrowReadError(path, errno);
    struct Closer {
        int fd;
        bool own;
        ~Closer() {
            if (own) CloseFile(fd);
        }
    } closer{fd, !standardInput};

    std::string text;
    char block[1 << 16];
    // A signal ends a read that waits (no SA_RESTART); an endless source is
    // polled between blocks.
    while (!InterruptRequested()) {
        const long got = ReadSome(fd, block, sizeof block);
        if (got > 0) {
            if (limit) limit->Take(block, static_cast<std::size_t>(got));
            text.append(block, static_cast<std::size_t>(got));
        } else if (got == 0) {
            return text;
        } else if (errno != EINTR) {
            ThrowReadError(path, errno);
        }
    }
    return {};
}

}  // namespace

std::string ReadInputText(const std::string& path) {
    LineLimit limit(path);
    return ReadWhole(path, &limit);
}

std::string ReadInputBytes(const std::string& path) { return ReadWhole(path, nullptr); }
