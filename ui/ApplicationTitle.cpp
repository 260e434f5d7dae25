/*
 * Trims a program path at both ends, then lowers the case of the rest.
 */
#include "ui/ApplicationTitle.h"

#include <cctype>

namespace ui {

std::string ApplicationTitleFromPath(const std::string& programPath) {
    const auto folderEnd = programPath.find_last_of("\\/:");
    std::string title = folderEnd == std::string::npos ? programPath : programPath.substr(folderEnd + 1);
    // Without a full stop find gives npos, so substr keeps the whole name.
    title = title.substr(0, title.find('.'));
    for (std::size_t i = 1; i < title.size(); ++i)
        title[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(title[i])));
    return title;
}

}  // namespace ui
