// Input that is not a mesh of the format it was read as; the message names
// the file and, for text, the line.
#pragma once

#include <stdexcept>

class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
