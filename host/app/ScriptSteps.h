// The steps of a vornhost script, one a line:
//
//   open PATH                      add the OBJ file's mesh, selected
//   select N                       select object N of the list (from 1)
//   delete                         delete the selected object
//   click-extension NAME left|right  click the extension's icon on the shelf
//   set CONTROL VALUE              a slider to the integer VALUE, a switch to on or off
//   press CONTROL                  click a button of an extension's window
//   wait-idle                      wait until nothing is left to do
//   quad-divide                    the host's Quad Divide on the selection
//   export PATH                    the selection as an OBJ file
//   screenshot PATH                the host and its floating windows as a PNG file
//   quit                           end here
//
// '#' starts a comment; blank lines are skipped. PATH is the rest of the line.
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
    QuadDivide,
    Export,
    Screenshot,
    Quit
};

struct ScriptStep {
    int line = 0;
    StepKind kind = StepKind::Quit;
    std::string text;  // the path, control or extension name
    int number = 0;    // the object, slider value, switch state (1 on) or button (1 right)
};

class ScriptError : public std::runtime_error {
public:
    ScriptError(const std::string& source, int line, const std::string& reason)
        : std::runtime_error(source + ":" + std::to_string(line) + ": " + reason) {}
};

// Every step of the script, or ScriptError naming the first bad line.
std::vector<ScriptStep> ParseScript(std::string_view text, const std::string& sourceName);

}  // namespace vornhost
