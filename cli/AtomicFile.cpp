#include "cli/AtomicFile.h"

#include <cstring>
#include <stdexcept>

namespace {

#ifdef _WIN32
constexpr const char* kSeparators = "/\\";
#else
constexpr const char* kSeparators = "/";
#endif

}  // namespace

std::string AtomicFile::FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of(kSeparators);
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string AtomicFile::BesideTarget(const std::string& path, const std::string& suffix) {
    const std::size_t slash = path.find_last_of(kSeparators);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string folder = FolderOf(path);
    return (folder == "/" ? "" : folder) + "/." + name + suffix;
}

void AtomicFile::Fail(int error) const { FailBecause(std::strerror(error)); }

void AtomicFile::FailBecause(const std::string& reason) const {
    throw std::runtime_error("cannot write " + path_ + ": " + reason);
}
