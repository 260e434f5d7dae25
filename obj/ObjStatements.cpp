/*
 * Cuts text into statements one line at a time, dropping comments before looking for a trailing
 * backslash, so a backslash inside a comment continues nothing. The boundary search applies the
 * same test, which keeps its cuts in step with the reader.
 */
#include "obj/ObjStatements.h"

#include "obj/ObjTokens.h"

namespace {

std::string_view WithoutComment(std::string_view line) { return line.substr(0, line.find('#')); }

// line is without its comment.
bool EndsWithContinuation(std::string_view line) {
    std::size_t end = line.size();
    while (end > 0 && IsObjBlank(line[end - 1])) --end;
    return end > 0 && line[end - 1] == '\\';
}

std::string_view WithoutContinuation(std::string_view line) {
    // Needs a line that EndsWithContinuation accepted: the last character left after trimming is
    // dropped unchecked.
    line = TrimObjBlanks(line);
    return line.substr(0, line.size() - 1);
}

}  // namespace

std::string_view ObjStatementReader::NextLine() {
    ++lines_;
    const std::size_t end = text_.find('\n');
    const std::string_view line = text_.substr(0, end);
    // Without a line end, end + 1 would wrap to 0 and the text would never run out.
    text_.remove_prefix(end == std::string_view::npos ? text_.size() : end + 1);
    return WithoutComment(line);
}

std::string_view ObjStatementReader::Next() {
    std::string_view statement = NextLine();
    statementLine_ = lines_;
    if (!EndsWithContinuation(statement)) return statement;
    joined_.clear();
    while (EndsWithContinuation(statement) && !text_.empty()) {
        // The blank keeps tokens of neighbouring lines apart: "f 1 2\" and "3" join as "f 1 2 3".
        joined_.append(WithoutContinuation(statement)).push_back(' ');
        statement = NextLine();
    }
    joined_.append(EndsWithContinuation(statement) ? WithoutContinuation(statement) : statement);
    return joined_;
}

std::size_t ObjStatementBoundary(std::string_view text, std::size_t at) {
    if (at == 0) return 0;
    // Starting one back lets a line end just before at count, so at itself can be the answer.
    for (std::size_t from = at - 1;;) {
        const std::size_t end = text.find('\n', from);
        if (end == std::string_view::npos) return text.size();
        const std::size_t previous = end == 0 ? std::string_view::npos : text.rfind('\n', end - 1);
        const std::size_t begin = previous == std::string_view::npos ? 0 : previous + 1;
        if (!EndsWithContinuation(WithoutComment(text.substr(begin, end - begin)))) return end + 1;
        from = end + 1;
    }
}
