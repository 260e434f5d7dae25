/*
 * Creates a uniquely named folder for a test, gives file access inside it, and deletes it when the
 * object goes. The constructor alone sets path_, and the other members join names to it through
 * operator/, so relative names with subfolders work only where those subfolders exist. Reading and
 * writing go through the two free functions at the end, which open in binary mode so that line
 * ends reach the test unchanged on Windows.
 */
#include "tests/cli/TemporaryFolder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace clitest {

// No mkdtemp on Windows: random names, until one is new.
TemporaryFolder::TemporaryFolder() {
    std::random_device seed;
    std::mt19937_64 random(seed());
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate = base / ("vornsh-test-" + std::to_string(random()));
        // False means the directory was already there. Only a folder made by this very call is
        // adopted, which matters because the destructor deletes path_ with all its contents.
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate.generic_string();
            return;
        }
    }
    throw std::runtime_error("no new temporary folder");
}

TemporaryFolder::~TemporaryFolder() {
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void TemporaryFolder::Write(const std::string& name, const std::string& text) const {
    WriteFileBytes(*this / name, text);
}

std::string TemporaryFolder::Read(const std::string& name) const { return ReadFileBytes(*this / name); }

bool TemporaryFolder::Exists(const std::string& name) const { return std::filesystem::exists(*this / name); }

std::vector<std::string> TemporaryFolder::List() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
        names.push_back(entry.path().filename().string());
    }
    // directory_iterator promises no order, so tests could not compare the list without this.
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadFileBytes(const std::string& path) {
    std::ostringstream bytes;
    bytes << std::ifstream(path, std::ios::binary).rdbuf();
    return bytes.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace clitest
