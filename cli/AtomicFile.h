// An output file that appears under its name only when complete. The text goes
// to a new file beside the target (same folder, unique name, the mode of any
// new file), which Commit syncs and renames over the target, replacing it on
// Windows too. Until then the target is untouched; destruction before Commit
// removes the temporary file.
#pragma once

#include <string>

class AtomicFile {
public:
    // Throws std::runtime_error naming the target when the file cannot be made.
    explicit AtomicFile(std::string path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    int fd() const { return fd_; }
    // Throws std::runtime_error, and leaves the target as it was, on failure.
    void Commit();

    // Throws the error of a failed write to the file.
    [[noreturn]] void Fail(int error) const;

private:
    // The target's folder, "." for a bare name.
    static std::string FolderOf(const std::string& path);
    // A hidden name in the target's folder: FOLDER/.NAME followed by suffix.
    static std::string BesideTarget(const std::string& path, const std::string& suffix);
    [[noreturn]] void FailBecause(const std::string& reason) const;

    std::string path_;
    std::string temporary_;
    int fd_ = -1;
};
