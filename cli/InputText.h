// The whole text of the command's input, from a file or standard input.
#pragma once

#include <string>

// "-" reads standard input. Throws std::runtime_error naming the path and the
// system's reason.
std::string ReadInputText(const std::string& path);

// The name that messages give the input.
std::string InputDisplayName(const std::string& path);
