#include "cli/FileAccess.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>

namespace {

// The CRT's read and write take an unsigned int count.
unsigned int ChunkOf(std::size_t size) { return static_cast<unsigned int>(std::min<std::size_t>(size, INT_MAX)); }

}  // namespace

int OpenForReading(const std::string& path) { return _open(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT); }

long ReadSome(int fd, char* buffer, std::size_t size) { return _read(fd, buffer, ChunkOf(size)); }

long WriteSome(int fd, const char* text, std::size_t size) { return _write(fd, text, ChunkOf(size)); }

void CloseFile(int fd) { _close(fd); }

// A pipe's buffer is fixed when it is made.
void WidenPipe(int) {}

long long RegularFileSize(int fd) {
    struct _stat64 status;
    if (_fstat64(fd, &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) return -1;
    return static_cast<long long>(status.st_size);
}

// Text mode would turn every LF into CR LF and stop reading at a Ctrl-Z;
// scripts that read the --stats lines would find a CR in every value.
void UseBinaryStandardStreams() {
    _setmode(kStandardInput, _O_BINARY);
    _setmode(kStandardOutput, _O_BINARY);
    _setmode(kStandardError, _O_BINARY);
}

// _isatty also holds for the NUL device; only a console has a console mode.
// The line redraws itself with ANSI codes, which a console shows only with
// virtual terminal processing on.
bool StandardErrorIsTerminal() {
    const HANDLE console = GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (console == INVALID_HANDLE_VALUE || !GetConsoleMode(console, &mode)) return false;
    return (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0 ||
           SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
}
