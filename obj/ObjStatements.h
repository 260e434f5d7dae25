// OBJ text cut into statements: each line without its comment, or the lines
// that a backslash at their end joins into one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class ObjStatementReader {
public:
    // linesBefore: the number of the line before text's first.
    ObjStatementReader(std::string_view text, std::size_t linesBefore) : text_(text), lines_(linesBefore) {}

    bool Done() const { return text_.empty(); }

    // The next statement; valid until the next call.
    std::string_view Next();

    // The line that the statement last returned begins on.
    std::size_t StatementLine() const { return statementLine_; }

    // The lines taken so far, counted from the start of the whole text.
    std::size_t Lines() const { return lines_; }

private:
    std::string_view NextLine();

    std::string_view text_;
    std::size_t lines_;
    std::size_t statementLine_ = 0;
    std::string joined_;
};

// The first place at or after at where a statement begins: the start of the
// text, just after a line end that ends no continued line, or the text's end.
// Text cut there reads as the same statements as the whole.
std::size_t ObjStatementBoundary(std::string_view text, std::size_t at);
