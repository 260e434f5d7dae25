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

// OpenProcess fails for an id that no process has; a process that has ended
// but whose handle someone still holds reports its exit code.
bool ProcessIsGone(long pid) {
    const HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (process == nullptr) return GetLastError() == ERROR_INVALID_PARAMETER;
    DWORD code = 0;
    const bool ended = GetExitCodeProcess(process, &code) && code != STILL_ACTIVE;
    CloseHandle(process);
    return ended;
}

int CreateExclusively(const std::string& path) {
    return _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}

}  // namespace

AtomicFile::AtomicFile(std::string path) : path_(std::move(path)) {
    if (OpenDirectly()) return;
    RemoveStaleTemporaries();
    CreateTemporary();
}

// Only an existing target that opens for writing is asked its type; a
// regular file opened so is left unchanged and closed again.
bool AtomicFile::OpenDirectly() {
    const HANDLE target = CreateFileA(path_.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (target == INVALID_HANDLE_VALUE) return false;
    if (GetFileType(target) == FILE_TYPE_DISK) {
        CloseHandle(target);
        return false;
    }
    fd_ = _open_osfhandle(reinterpret_cast<intptr_t>(target), _O_WRONLY | _O_BINARY);
    if (fd_ < 0) {
        CloseHandle(target);
        Fail(errno);
    }
    return true;
}

void AtomicFile::RemoveStaleTemporaries() const {
    const std::string folder = FolderOf(path_) + "/";
    WIN32_FIND_DATAA entry;
    const HANDLE search = FindFirstFileA(TemporaryFor(path_, "*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return;
    const std::string name = NameOf(path_);
    do {
        const long pid = TemporaryOwner(entry.cFileName, name);
        if (pid > 0 && pid != _getpid() && ProcessIsGone(pid)) DeleteFileA((folder + entry.cFileName).c_str());
    } while (FindNextFileA(search, &entry));
    FindClose(search);
}

void AtomicFile::CreateTemporary() {
    temporary_ = TemporaryFor(path_, std::to_string(_getpid()));
    fd_ = CreateExclusively(temporary_);
    // One of ours already: left by a process gone that had this id before.
    if (fd_ < 0 && errno == EEXIST && _unlink(temporary_.c_str()) == 0) fd_ = CreateExclusively(temporary_);
    if (fd_ < 0) Fail(errno);
}

AtomicFile::~AtomicFile() {
    if (fd_ < 0) return;
    _close(fd_);
    if (!temporary_.empty()) _unlink(temporary_.c_str());
}

void AtomicFile::Commit() {
    const int fd = std::exchange(fd_, -1);
    if (temporary_.empty()) {
        if (_close(fd) != 0) Fail(errno);
        return;
    }
    int error = _commit(fd) == 0 ? 0 : errno;
    if (_close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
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
