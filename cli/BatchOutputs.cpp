/*
 * Maps each input to a path in the output folder by its bare file name, and finds inputs that
 * would collide there. Both jobs take the name from FileNameOf, so the check and the paths agree.
 */
#include "cli/BatchOutputs.h"

#include <cctype>
#include <map>

namespace {

#ifdef _WIN32
constexpr const char* kFolderSeparators = "/\\:";
#else
constexpr const char* kFolderSeparators = "/";
#endif

std::string FoldedCase(std::string name) {
    for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return name;
}

}  // namespace

std::string FileNameOf(const std::string& path) {
    const std::size_t separator = path.find_last_of(kFolderSeparators);
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string BatchOutputPath(const std::string& outputFolder, const std::string& input) {
    // The folder must not be empty, as back() needs a character.
    const char last = outputFolder.back();
    const bool separated = std::string(kFolderSeparators).find(last) != std::string::npos;
    return outputFolder + (separated ? "" : "/") + FileNameOf(input);
}

std::optional<std::string> OutputNameClash(const std::vector<std::string>& inputs) {
    std::map<std::string, const std::string*> seen;
    for (const std::string& input : inputs) {
        // The key is folded but the value points at the input itself, so the message can quote
        // both paths as given: "x/A.obj" and "y/a.obj" meet at "a.obj".
        const auto [earlier, added] = seen.emplace(FoldedCase(FileNameOf(input)), &input);
        if (!added) {
            return "'" + *earlier->second + "' and '" + input + "' would both be written as '" + FileNameOf(input) +
                   "' in the output folder";
        }
    }
    return std::nullopt;
}
