/*
 * Rewrites mtllib names so that they reach the same files from the output's folder. Both paths are
 * reduced to absolute folders; if these are equal, or either side is a standard stream, the text
 * passes through unchanged. Otherwise the names of the line are moved one by one, or as one name.
 */
#include "obj/MaterialLibraryPaths.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path FolderOf(const std::string& file) {
    std::error_code error;
    // Made absolute so that "a.obj" and "./a.obj" give equal folders; on failure the path is used
    // as given.
    const fs::path absolute = fs::absolute(fs::path(file), error);
    return (error ? fs::path(file) : absolute).parent_path().lexically_normal();
}

std::string Relocated(const std::string& name, const fs::path& from, const fs::path& to) {
    const fs::path path(name);
    // A rooted name without a drive, or a drive without a root, does not depend on the input's
    // folder either.
    if (path.is_absolute() || path.has_root_name() || path.has_root_directory()) return name;
    // From /a/in to /a/out, "m.mtl" becomes "../in/m.mtl". The relative path is empty when none
    // exists, as between two drives, and the name then stays.
    const fs::path relative = (from / path).lexically_normal().lexically_relative(to);
    return relative.empty() ? name : relative.generic_string();
}

std::vector<std::string> BlankSeparated(const std::string& text) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start < text.size()) {
        while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) ++start;
        std::size_t end = start;
        while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
        if (end > start) words.push_back(text.substr(start, end - start));
        start = end;
    }
    return words;
}

}  // namespace

std::string RelocatedMaterialLibraries(const std::string& libraries, const std::string& inputPath,
                                       const std::string& outputPath) {
    if (inputPath == "-" || outputPath == "-") return libraries;
    const fs::path from = FolderOf(inputPath);
    const fs::path to = FolderOf(outputPath);
    if (from == to) return libraries;
    std::error_code error;
    // Tried before splitting, since a file name may itself hold blanks.
    if (fs::is_regular_file(from / fs::path(libraries), error)) return Relocated(libraries, from, to);
    std::string relocated;
    for (const std::string& name : BlankSeparated(libraries)) {
        if (!relocated.empty()) relocated += ' ';
        relocated += Relocated(name, from, to);
    }
    return relocated;
}

std::vector<std::string> RelocatedMaterialLibraries(const std::vector<std::string>& lines, const std::string& inputPath,
                                                    const std::string& outputPath) {
    std::vector<std::string> relocated;
    relocated.reserve(lines.size());
    for (const std::string& libraries : lines) {
        relocated.push_back(RelocatedMaterialLibraries(libraries, inputPath, outputPath));
    }
    return relocated;
}
