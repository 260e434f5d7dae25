#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

#include "cli/AtomicFile.h"

namespace {

// What open(O_CREAT, 0666) would give a new file.
mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Makes the rename durable; the file itself is complete without it.
void SyncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

AtomicFile::AtomicFile(std::string path) : path_(std::move(path)), temporary_(BesideTarget(path_, ".XXXXXX")) {
    fd_ = mkostemp(temporary_.data(), O_CLOEXEC);
    if (fd_ < 0) Fail(errno);
    if (fchmod(fd_, NewFileMode()) != 0) {
        const int error = errno;
        close(fd_);
        unlink(temporary_.c_str());
        Fail(error);
    }
}

AtomicFile::~AtomicFile() {
    if (fd_ >= 0) {
        close(fd_);
        unlink(temporary_.c_str());
    }
}

void AtomicFile::Commit() {
    if (fsync(fd_) != 0) Fail(errno);
    const int fd = std::exchange(fd_, -1);
    if (close(fd) != 0 || std::rename(temporary_.c_str(), path_.c_str()) != 0) {
        const int error = errno;
        unlink(temporary_.c_str());
        Fail(error);
    }
    SyncFolder(FolderOf(path_));
}
