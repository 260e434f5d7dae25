// A table row's description as the name of its test: gtest takes letters,
// digits and underscores only, so every other character becomes '_'.
#pragma once

#include <cctype>
#include <string>

namespace testsupport {

inline std::string TestName(const char* description) {
    std::string name = description;
    for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name;
}

}  // namespace testsupport
