/*
 * Feeds script text to ParseScript and checks both outcomes: the list of steps from a good script
 * and the ScriptError from a bad one. The good script goes through in one call and is compared
 * field by field with a hand-written list. The bad lines are parsed one at a time, each in a
 * script of its own, so one refusal cannot hide another.
 */
#include "host/app/ScriptSteps.h"

#include <gtest/gtest.h>

using vornhost::ParseScript;
using vornhost::ScriptError;
using vornhost::ScriptStep;
using vornhost::StepKind;

namespace {

TEST(ScriptSteps, ReadsEveryStepWithItsLineSkippingCommentsAndBlankLines) {
    // The odd spacing is deliberate: a CRLF ending, two spaces before the box text and one after
    // it, and a last line with no newline must all leave the values unchanged.
    const auto steps = ParseScript(
        "# demo\n"
        "open samples/my cage.obj  # a path with a space\n"
        "\n"
        "select 2\r\n"
        "delete\n"
        "click-extension Vornsh right\n"
        "set passes 3\n"
        "set ledmelt off\n"
        "press btnsel\n"
        "wait-idle\n"
        "expect-box OK  Select Single-Mesh Object to Melt \n"
        "quad-divide\n"
        "export out/melted.obj\n"
        "screenshot out/melt.png\n"
        "elapsed melt of q1m\n"
        "quit",
        "demo");
    const std::vector<ScriptStep> expected{
        {2, StepKind::Open, "samples/my cage.obj", 0, ""},
        {4, StepKind::Select, "", 2, ""},
        {5, StepKind::Delete, "", 0, ""},
        {6, StepKind::ClickExtension, "Vornsh", 1, ""},
        {7, StepKind::SetSlider, "passes", 3, ""},
        {8, StepKind::SetSwitch, "ledmelt", 0, ""},
        {9, StepKind::Press, "btnsel", 0, ""},
        {10, StepKind::WaitIdle, "", 0, ""},
        {11, StepKind::ExpectBox, "Select Single-Mesh Object to Melt", 0, "OK"},
        {12, StepKind::QuadDivide, "", 0, ""},
        {13, StepKind::Export, "out/melted.obj", 0, ""},
        {14, StepKind::Screenshot, "out/melt.png", 0, ""},
        {15, StepKind::Elapsed, "melt of q1m", 0, ""},
        {16, StepKind::Quit, "", 0, ""},
    };
    // Fatal on purpose, since the loop indexes both lists by the size of steps.
    ASSERT_EQ(steps.size(), expected.size());
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(steps[i].line, expected[i].line);
        EXPECT_EQ(steps[i].kind, expected[i].kind);
        EXPECT_EQ(steps[i].text, expected[i].text);
        EXPECT_EQ(steps[i].number, expected[i].number);
        EXPECT_EQ(steps[i].answer, expected[i].answer);
    }
}

struct BadLine {
    const char* text;
    const char* message;
};

TEST(ScriptSteps, ABadLineIsRefusedNamingItsLine) {
    // The prefix s is the script name passed to ParseScript, and 2 is the line.
    const BadLine cases[] = {
        {"jump 3", "s:2: unknown step 'jump'"},
        {"open", "s:2: open needs a file path"},
        {"select 0", "s:2: select needs an object number from 1"},
        {"select two", "s:2: select needs an object number from 1"},
        {"click-extension Vornsh middle", "s:2: click-extension needs left or right after the name"},
        {"set passes", "s:2: set needs a control name and a value"},
        {"set passes three", "s:2: set needs an integer, on or off as the value"},
        {"press btn sel", "s:2: press needs one control name"},
        {"quit now", "s:2: quit takes nothing after it"},
        {"expect-box OK", "s:2: expect-box needs a button and the text of the box"},
        {"elapsed", "s:2: elapsed needs a label"},
    };
    for (const BadLine& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            ParseScript(std::string("wait-idle\n") + c.text + "\n", "s");
            // Reached only when nothing was thrown; it records a failure and lets the remaining
            // cases run.
            ADD_FAILURE() << "accepted";
        } catch (const ScriptError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

}  // namespace
