// A file that cannot be read as OBJ: where, and why.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

class ObjError : public std::runtime_error {
public:
    // what() reads "source:line: reason".
    ObjError(const std::string& source, std::size_t line, const std::string& reason)
        : std::runtime_error(source + ":" + std::to_string(line) + ": " + reason), line_(line), reason_(reason) {}

    std::size_t line() const noexcept { return line_; }
    const std::string& reason() const noexcept { return reason_; }

private:
    std::size_t line_;
    std::string reason_;
};
