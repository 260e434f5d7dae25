#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <utility>

#include "cli/AtomicFile.h"

namespace {

// The system's text for a Win32 error code, without its line end.
std::string SystemMessage(DWORD code) {
    char* text = nullptr;
    const DWORD length =
        FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string message = length > 0 ? std::string(text, length) : "error " + std::to_string(code);
    LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' ')) {
        message.pop_back();
    }
    return message;
}

}  // namespace

// No mkstemp here: a name of the process id and a counter, created
// exclusively, taking the next number while one is in use.
AtomicFile::AtomicFile(std::string path) : path_(std::move(path)) {
    // Appended, not added: GCC 12 warns falsely (-Wrestrict) on "." + string.
    const std::string stem = BesideTarget(path_, std::string(".").append(std::to_string(_getpid())).append("."));
    for (unsigned attempt = 0;; ++attempt) {
        temporary_ = stem + std::to_string(attempt);
        fd_ =
            _open(temporary_.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
        if (fd_ >= 0) return;
        if (errno != EEXIST || attempt == 1000) Fail(errno);
    }
}

AtomicFile::~AtomicFile() {
    if (fd_ >= 0) {
        _close(fd_);
        _unlink(temporary_.c_str());
    }
}

void AtomicFile::Commit() {
    if (_commit(fd_) != 0) Fail(errno);
    const int fd = std::exchange(fd_, -1);
    if (_close(fd) != 0) {
        const int error = errno;
        _unlink(temporary_.c_str());
        Fail(error);
    }
    // Unlike rename on Windows, this replaces an existing target.
    if (!MoveFileExA(temporary_.c_str(), path_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = GetLastError();
        _unlink(temporary_.c_str());
        FailBecause(SystemMessage(error));
    }
}
