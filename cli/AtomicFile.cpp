/*
 * Holds the path and naming rules that the POSIX and Windows halves of AtomicFile share, and the
 * throwing of its errors. TemporaryFor builds a temporary's name and TemporaryOwner reads the
 * process id back out of it, so a change to the pattern must reach both.
 */
#include "cli/AtomicFile.h"

#include <cctype>
#include <cstring>
#include <stdexcept>

namespace {

#ifdef _WIN32
constexpr const char* kSeparators = "/\\";
#else
constexpr const char* kSeparators = "/";
#endif

constexpr const char* kTemporaryTag = ".vornsh-";
constexpr const char* kTemporaryEnd = ".tmp";
// Room for any process id either system hands out in practice, within a 32-bit long.
constexpr std::size_t kMaxPidDigits = 9;

}  // namespace

std::string AtomicFile::FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of(kSeparators);
    if (slash == std::string::npos) return ".";
    // For "/out.obj" the part before the slash is empty, which would no longer mean the root.
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string AtomicFile::NameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of(kSeparators);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string AtomicFile::TemporaryFor(const std::string& path, const std::string& owner) {
    const std::string folder = FolderOf(path);
    // The root is dropped here because the slash is added anyway. The owner need not be a number:
    // the Windows search passes "*".
    return (folder == "/" ? "" : folder) + "/." + NameOf(path) + kTemporaryTag + owner + kTemporaryEnd;
}

long AtomicFile::TemporaryOwner(const std::string& entryName, const std::string& targetName) {
    const std::string start = std::string(".").append(targetName).append(kTemporaryTag);
    const std::size_t end = std::strlen(kTemporaryEnd);
    // Demands at least one character between the two parts: for target "a.obj" they take 14 and 4,
    // so an 18-character name is refused.
    if (entryName.size() <= start.size() + end || entryName.compare(0, start.size(), start) != 0 ||
        entryName.compare(entryName.size() - end, end, kTemporaryEnd) != 0) {
        return -1;
    }
    const std::string digits = entryName.substr(start.size(), entryName.size() - end - start.size());
    if (digits.size() > kMaxPidDigits) return -1;
    long pid = 0;
    for (const char c : digits) {
        // A sign or space is refused too, so a parsed id is never negative.
        if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
        pid = pid * 10 + (c - '0');
    }
    return pid;
}

void AtomicFile::Fail(int error) const { FailBecause(std::strerror(error)); }

void AtomicFile::FailBecause(const std::string& reason) const {
    throw std::runtime_error("cannot write " + path_ + ": " + reason);
}
