// A file's name without its folder and its last extension: what the host
// calls an extension on the shelf and an object opened from a file.
#pragma once

#include <string>

namespace vornhost {

inline std::string FileStem(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace vornhost
