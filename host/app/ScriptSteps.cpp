/*
 * Turns script text into a list of steps, or throws at the first bad line. Each line loses its
 * comment and outer blanks, then splits into a keyword and a rest; the keyword table gives the
 * step's kind and the form of its argument, and ReadArgument checks the rest against that form and
 * stores it. The helpers pass views into the caller's text, while the finished steps hold their
 * own strings and so may outlive it.
 */
#include "host/app/ScriptSteps.h"

#include <charconv>
#include <map>

namespace vornhost {

namespace {

// Carriage returns count as blanks, so lines ending in CR LF parse like the others. For "  ab "
// first is 2 and the last non-blank is 3, which gives a length of 3 - 2 + 1 = 2.
std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The first word and the trimmed rest.
std::pair<std::string_view, std::string_view> SplitWord(std::string_view text) {
    const size_t space = text.find_first_of(" \t");
    if (space == std::string_view::npos) return {text, {}};
    return {text.substr(0, space), Trimmed(text.substr(space))};
}

// The whole text must be the number: "12x" stops at the x and fails, as do an empty text, a
// leading plus sign and a value too big for int. A minus sign is accepted.
bool ParseInteger(std::string_view text, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// The form of what follows a keyword, which decides how ReadArgument splits and checks it.
enum class Argument { None, Rest, Label, Number, NameAndValue, NameAndButton, Name, ButtonAndText };

struct Keyword {
    StepKind kind;
    Argument argument;
};

const std::map<std::string_view, Keyword>& Keywords() {
    // Built on the first call and shared by later ones. "set" stands here as a slider step;
    // ReadArgument changes the kind when the value turns out to be on or off.
    static const std::map<std::string_view, Keyword> keywords{
        {"open", {StepKind::Open, Argument::Rest}},
        {"select", {StepKind::Select, Argument::Number}},
        {"delete", {StepKind::Delete, Argument::None}},
        {"click-extension", {StepKind::ClickExtension, Argument::NameAndButton}},
        {"set", {StepKind::SetSlider, Argument::NameAndValue}},
        {"press", {StepKind::Press, Argument::Name}},
        {"wait-idle", {StepKind::WaitIdle, Argument::None}},
        {"expect-box", {StepKind::ExpectBox, Argument::ButtonAndText}},
        {"quad-divide", {StepKind::QuadDivide, Argument::None}},
        {"export", {StepKind::Export, Argument::Rest}},
        {"screenshot", {StepKind::Screenshot, Argument::Rest}},
        {"elapsed", {StepKind::Elapsed, Argument::Label}},
        {"quit", {StepKind::Quit, Argument::None}},
    };
    return keywords;
}

// Fills the step's argument from the rest of the line; returns what is wrong.
std::string ReadArgument(Argument argument, std::string_view rest, ScriptStep& step) {
    // Each problem is worded to follow the keyword, as in "select needs an object number from 1";
    // an empty string means the argument is good.
    switch (argument) {
        case Argument::None: return rest.empty() ? "" : "takes nothing after it";
        case Argument::Rest: step.text = rest; return rest.empty() ? "needs a file path" : "";
        case Argument::Label: step.text = rest; return rest.empty() ? "needs a label" : "";
        case Argument::Number:
            return ParseInteger(rest, step.number) && step.number >= 1 ? "" : "needs an object number from 1";
        case Argument::Name:
            step.text = rest;
            return rest.empty() || rest.find_first_of(" \t") != std::string_view::npos ? "needs one control name" : "";
        case Argument::NameAndButton: {
            const auto [name, button] = SplitWord(rest);
            step.text = name;
            if (name.empty()) return "needs an extension name and left or right";
            // The button is all that follows the name, so "left now" is refused too.
            if (button != "left" && button != "right") return "needs left or right after the name";
            step.number = button == "right";
            return "";
        }
        case Argument::ButtonAndText: {
            // Only the first word names the button; the text keeps its inner blanks. A missing
            // button leaves the text empty as well, so one check covers both.
            const auto [button, text] = SplitWord(rest);
            step.answer = button;
            step.text = text;
            return text.empty() ? "needs a button and the text of the box" : "";
        }
        case Argument::NameAndValue: {
            const auto [name, value] = SplitWord(rest);
            step.text = name;
            if (name.empty() || value.empty()) return "needs a control name and a value";
            // "set NAME on" becomes a switch step with number 1, "off" one with 0; other values
            // must be integers, so "set NAME -5" stays a slider step with -5.
            if (value == "on" || value == "off") {
                step.kind = StepKind::SetSwitch;
                step.number = value == "on";
                return "";
            }
            return ParseInteger(value, step.number) ? "" : "needs an integer, on or off as the value";
        }
    }
    return "";
}

}  // namespace

std::vector<ScriptStep> ParseScript(std::string_view text, const std::string& sourceName) {
    std::vector<ScriptStep> steps;
    int lineNumber = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline empties the text, which ends the loop.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Counted before blank lines are skipped, so that errors and steps carry the line's true
        // place in the script.
        ++lineNumber;
        // The cut is made at the first '#' wherever it stands, even inside a path or a box's text.
        line = Trimmed(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        const auto [word, rest] = SplitWord(line);
        const auto found = Keywords().find(word);
        if (found == Keywords().end())
            throw ScriptError(sourceName, lineNumber, "unknown step '" + std::string(word) + "'");
        ScriptStep step{lineNumber, found->second.kind, {}, 0, {}};
        const std::string problem = ReadArgument(found->second.argument, rest, step);
        if (!problem.empty()) throw ScriptError(sourceName, lineNumber, std::string(word) + " " + problem);
        steps.push_back(step);
    }
    return steps;
}

}  // namespace vornhost
