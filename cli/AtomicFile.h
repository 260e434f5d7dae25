// An output file that appears under its name only when complete. The text goes
// to a new file beside the target (same folder, the mode of any new file),
// which Commit syncs and renames over the target, replacing it on Windows too.
// Until then the target is untouched; destruction before Commit removes the
// temporary file.
//
// A target that exists and is neither a regular file nor a folder (a device,
// a FIFO, a socket; the NUL device on Windows) is written directly, as cp and
// sort -o do: renaming over it would replace the device with a file.
//
// The temporary is named .NAME.vornsh-PID.tmp after the process that writes
// it, so that a writer killed before Commit leaves a file that the next
// writer of the same target recognises: it removes those whose process is
// gone and leaves those of live processes alone. A process writes one
// AtomicFile per target at a time.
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
    // The process whose temporary file for a target of name targetName is
    // named entryName, or -1 for any other name.
    static long TemporaryOwner(const std::string& entryName, const std::string& targetName);
    // The target's folder, "." for a bare name.
    static std::string FolderOf(const std::string& path);
    // The target's name without its folder.
    static std::string NameOf(const std::string& path);
    // The temporary file for the target of the process whose id is owner.
    static std::string TemporaryFor(const std::string& path, const std::string& owner);
    // Opens the existing non-regular target; false leaves it to the temporary.
    bool OpenDirectly();
    // Removes the temporaries of the target that processes now gone left.
    void RemoveStaleTemporaries() const;
    void CreateTemporary();
    [[noreturn]] void FailBecause(const std::string& reason) const;

    std::string path_;
    std::string temporary_;  // empty when writing directly
    int fd_ = -1;
};
