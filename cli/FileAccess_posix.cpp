/*
 * Thin wrappers over the POSIX calls that leave errno as the system set it, for the caller to read
 * after a -1.
 */
#include "cli/FileAccess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int OpenForReading(const std::string& path) { return open(path.c_str(), O_RDONLY | O_CLOEXEC); }

long ReadSome(int fd, char* buffer, std::size_t size) { return read(fd, buffer, size); }

long WriteSome(int fd, const char* text, std::size_t size) { return write(fd, text, size); }

void CloseFile(int fd) { close(fd); }

long long RegularFileSize(int fd) {
    struct stat status;
    // An empty regular file gives 0, so only a negative result means that there is no size to go
    // by.
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return -1;
    return static_cast<long long>(status.st_size);
}

void WidenPipe(int fd) {
#ifdef F_SETPIPE_SZ
    struct stat status;
    if (fstat(fd, &status) == 0 && S_ISFIFO(status.st_mode)) fcntl(fd, F_SETPIPE_SZ, 1 << 20);  // a refusal is fine
#else
    (void)fd;
#endif
}

// POSIX streams never translate line ends.
void UseBinaryStandardStreams() {}

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }
