// Line-by-line reading of the text formats (PLY, STL, OFF): words split at
// blanks, numbers read exactly (floats to the nearest float, as OBJ's are),
// and errors that name the file and the line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TextLines {
public:
    TextLines(std::string_view text, std::string name) : text_(text), name_(std::move(name)) {}

    // The next line's words, without a comment from commentMark on ('\0': none);
    // false at the end of the text. Blank lines are passed over.
    bool Next(std::vector<std::string_view>& words, char commentMark = '\0');

    std::size_t lineNumber() const { return line_; }
    // The text after the line that Next returned last.
    std::string_view rest() const { return text_.substr(at_); }
    std::size_t restOffset() const { return at_; }

    float Float(std::string_view word) const;
    std::int64_t Integer(std::string_view word) const;

    [[noreturn]] void Fail(const std::string& message) const;
    // Without a line: for what the end of the text lacks.
    [[noreturn]] void FailAtEnd(const std::string& message) const;

private:
    std::string_view text_;
    std::string name_;
    std::size_t at_ = 0;
    std::size_t line_ = 0;
};
