#include "cli/InputText.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "cli/FileAccess.h"
#include "cli/Interrupt.h"

namespace {

// Reads of this size keep Ctrl-C prompt on a slow source and cost few calls
// on a fast one.
constexpr std::size_t kReadBytes = std::size_t{4} << 20;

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

    // A regular file is read straight into a text of its size (one byte
    // more, to see its end in the same read); anything else grows as it comes.
    const long long fileSize = RegularFileSize(fd);
    std::string text(fileSize > 0 ? static_cast<std::size_t>(fileSize) + 1 : kReadBytes, '\0');
    std::size_t size = 0;
    // A signal ends a read that waits (no SA_RESTART); an endless source is
    // polled between reads.
    while (!InterruptRequested()) {
        if (size == text.size()) text.resize(text.size() * 2);
        const long got = ReadSome(fd, text.data() + size, std::min(kReadBytes, text.size() - size));
        if (got > 0) {
            if (limit) limit->Take(text.data() + size, static_cast<std::size_t>(got));
            size += static_cast<std::size_t>(got);
        } else if (got == 0) {
            text.resize(size);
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
