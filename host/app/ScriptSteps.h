// The steps of a vornhost script, one a line:
//
//   open PATH                      add the OBJ file's mesh, selected
//   select N                       select object N of the list (from 1)
//   delete                         delete the selected object
//   click-extension NAME left|right  click the extension's icon on the shelf
//   set CONTROL VALUE              a slider to the integer VALUE, a switch to on or off
//   press CONTROL                  click a button of an extension's window
//   wait-idle                      wait until nothing is left to do
//   expect-box BUTTON TEXT         wait for a message box that shows TEXT, and press its BUTTON
//   quad-divide                    the host's Quad Divide on the selection
//   export PATH                    the selection as an OBJ file
//   screenshot PATH                the host and its floating windows as a PNG file
//   elapsed LABEL                  print "LABEL N ms, of them R ms the host's redraw" on
//                                  standard output: the time from the script's start or the
//                                  last elapsed step to the end of the work before it (for
//                                  wait-idle, when the host fell idle), and how much of it the
//                                  view spent reading the scene and painting it
//   quit                           end here
//
// '#' starts a comment; blank lines are skipped. PATH, LABEL and TEXT are the
// rest of the line.
//
// A message box stops the host until someone answers it. One that shows while
// a step's work goes on fails the script, naming the line of the step and the
// box's text; the runner closes it. Only the step after the one whose work
// shows the box can be expect-box: "press btnsel" then "expect-box OK Select
// Single-Mesh Object to Melt" answers the box that the press brings up. An
// expect-box that sees no box within a minute, or a box of another text, fails.
// Portable: parsing only.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vornhost {

enum class StepKind {
    Open,
    Select,
    Delete,
    ClickExtension,
    SetSlider,
    SetSwitch,
    Press,
    WaitIdle,
    ExpectBox,
    QuadDivide,
    Export,
    Screenshot,
    Elapsed,
    Quit
};

struct ScriptStep {
    int line = 0;
    StepKind kind = StepKind::Quit;
    std::string text;    // the path, control or extension name, label, or the box's text
    int number = 0;      // the object, slider value, switch state (1 on) or button (1 right)
    std::string answer;  // the button of the box to press
};

class ScriptError : public std::runtime_error {
public:
    ScriptError(const std::string& source, int line, const std::string& reason)
        : std::runtime_error(source + ":" + std::to_string(line) + ": " + reason) {}
};

// Every step of the script, or ScriptError naming the first bad line.
std::vector<ScriptStep> ParseScript(std::string_view text, const std::string& sourceName);

}  // namespace vornhost
