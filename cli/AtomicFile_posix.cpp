#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

#include "cli/AtomicFile.h"

namespace {

// Makes the rename durable; the file itself is complete without it.
void SyncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// EPERM: alive, but another user's.
bool ProcessIsGone(long pid) { return kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

}  // namespace

AtomicFile::AtomicFile(std::string path) : path_(std::move(path)) {
    if (OpenDirectly()) return;
    RemoveStaleTemporaries();
    CreateTemporary();
}

bool AtomicFile::OpenDirectly() {
    struct stat target {};
    if (stat(path_.c_str(), &target) != 0 || S_ISREG(target.st_mode) || S_ISDIR(target.st_mode)) return false;
    // A FIFO blocks here until it has a reader, as it does for cp.
    fd_ = open(path_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd_ < 0) Fail(errno);
    return true;
}

void AtomicFile::RemoveStaleTemporaries() const {
    DIR* folder = opendir(FolderOf(path_).c_str());
    if (folder == nullptr) return;  // creating the temporary reports why
    const std::string name = NameOf(path_);
    while (const dirent* entry = readdir(folder)) {
        const long pid = TemporaryOwner(entry->d_name, name);
        if (pid > 0 && pid != getpid() && ProcessIsGone(pid)) unlinkat(dirfd(folder), entry->d_name, 0);
    }
    closedir(folder);
}

void AtomicFile::CreateTemporary() {
    temporary_ = TemporaryFor(path_, std::to_string(getpid()));
    fd_ = open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // One of ours already: left by a process gone that had this id before.
    if (fd_ < 0 && errno == EEXIST && unlink(temporary_.c_str()) == 0) {
        fd_ = open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    }
    if (fd_ < 0) Fail(errno);
}

AtomicFile::~AtomicFile() {
    if (fd_ < 0) return;
    close(fd_);
    if (!temporary_.empty()) unlink(temporary_.c_str());
}

void AtomicFile::Commit() {
    const int fd = std::exchange(fd_, -1);
    if (temporary_.empty()) {
        // A device or a FIFO has nothing to sync or rename.
        if (close(fd) != 0) Fail(errno);
        return;
    }
    if (fsync(fd) != 0) {
        const int error = errno;
        close(fd);
        unlink(temporary_.c_str());
        Fail(error);
    }
    if (close(fd) != 0 || std::rename(temporary_.c_str(), path_.c_str()) != 0) {
        const int error = errno;
        unlink(temporary_.c_str());
        Fail(error);
    }
    SyncFolder(FolderOf(path_));
}
