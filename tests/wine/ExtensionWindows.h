// The extension running in the test host, with its windows driven as a
// person would: found by caption, controls by name, pressed with the real
// pointer. The host's steps run as given; each `loop` step lasts until the
// test ends it.
#pragma once

#include <windows.h>

#include <string>

#include "tests/wine/HostProcess.h"

inline constexpr char kToolCaption[] = "Vornasheen by Quillmere";
inline constexpr char kHelpCaption[] = "Vornasheen Online Help";
inline constexpr char kMainViewCaption[] = "tsxhost main view";

class ExtensionWindows {
public:
    // `options` go before the extension (--mesh, --export), `steps` after it.
    ExtensionWindows(const std::string& options, const std::string& steps);

    DWORD processId() const { return session_.processId(); }
    // The visible top-level window of the host with that caption, once
    // there (10 s at most); null otherwise.
    HWND WaitForWindow(const std::string& caption);
    // Whether no window of the host carries that caption any more (10 s at most).
    bool WaitForNoWindow(const std::string& caption);
    // How many top-level windows of the host carry that caption now.
    size_t WindowCount(const std::string& caption) const;
    // Waits until the host has printed `count` lines of that step (10 s at most).
    bool WaitForLines(const std::string& step, size_t count);
    // Closes the main view, which ends the running loop step; true once its
    // line is printed.
    bool EndLoop();
    // The message boxes seen so far.
    size_t BoxCount() const { return session_.BoxesSoFar().size(); }
    // Ends the last loop and waits for the host to finish its steps.
    HostRun Finish();

private:
    HostSession session_;
    size_t loopsEnded_ = 0;
};

// Presses the left button on the middle of the control.
void Press(HWND control);
