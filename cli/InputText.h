// The whole text of the command's input, from a file or standard input.
#pragma once

#include <cstddef>
#include <string>

// No OBJ statement comes near this: a face of the most corners the host holds
// (32767), each with three 10-digit indices, is about 1.1 MB. A longer line
// means a file that is not OBJ text (a binary file, /dev/zero), and ends the
// read long before its size matters to memory, in a 32-bit process too.
constexpr std::size_t kMaxInputLineBytes = std::size_t{16} << 20;

// "-" reads standard input. Throws std::runtime_error naming the path and the
// system's reason, or the line that is longer than kMaxInputLineBytes. Ctrl-C
// (InterruptRequested) ends the read with an empty text, which the caller
// sees as the interrupt it is.
std::string ReadInputText(const std::string& path);

// The same without the line limit, for the binary mesh formats.
std::string ReadInputBytes(const std::string& path);

// The name that messages give the input.
std::string InputDisplayName(const std::string& path);
