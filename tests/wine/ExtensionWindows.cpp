/*
 * Starts the test host with the extension and follows it from outside, by polling. Windows are
 * looked up by caption and process id, so those of another host running at the same time do not
 * count, and progress is read from the lines printed so far. Closing the main view is what moves
 * the host on from one loop step to the next.
 */
#include "tests/wine/ExtensionWindows.h"

#include "host/drive/MouseInput.h"
#include "host/drive/ScreenGeometry.h"
#include "host/drive/Wait.h"
#include "host/drive/WindowSearch.h"
#include "tests/wine/HostFiles.h"

namespace {

constexpr int kAppearMs = 10000;

size_t CountLines(const std::vector<std::string>& lines, const std::string& step) {
    size_t count = 0;
    for (const std::string& line : lines) count += IsStepLine(line, step) ? 1 : 0;
    return count;
}

}  // namespace

ExtensionWindows::ExtensionWindows(const std::string& options, const std::string& steps)
    : session_(HostProgram(),
               "--api " + Quoted(ApiLibrary()) + " " + options + " " + Quoted(ExtensionFile()) + " " + steps) {}

HWND ExtensionWindows::WaitForWindow(const std::string& caption) {
    HWND found = nullptr;
    drive::WaitUntil(
        [&] {
            found = drive::FindTopLevelWindow(caption, processId());
            return found && IsWindowVisible(found);
        },
        kAppearMs);
    // The outcome of the wait is not used, so the condition is tested once more: after a timeout a
    // window that exists but is still hidden gives null.
    return found && IsWindowVisible(found) ? found : nullptr;
}

bool ExtensionWindows::WaitForNoWindow(const std::string& caption) {
    return drive::WaitUntil([&] { return WindowCount(caption) == 0; }, kAppearMs);
}

size_t ExtensionWindows::WindowCount(const std::string& caption) const {
    return drive::TopLevelWindows(caption, processId()).size();
}

bool ExtensionWindows::WaitForLines(const std::string& step, size_t count) {
    return drive::WaitUntil([&] { return CountLines(session_.LinesSoFar(), step) >= count; }, kAppearMs);
}

bool ExtensionWindows::EndLoop() {
    HWND view = drive::FindTopLevelWindow(kMainViewCaption, processId());
    if (!view) return false;
    PostMessageA(view, WM_CLOSE, 0, 0);
    // The lines are counted from the start of the run, so the second call has to wait for two
    // "loop" lines; waiting for one would return at once. Without a main view the count stays as
    // it is.
    return WaitForLines("loop", ++loopsEnded_);
}

HostRun ExtensionWindows::Finish() {
    // A loop still running when the test is done ends now; a host already
    // past its loops ignores the close.
    if (HWND view = drive::FindTopLevelWindow(kMainViewCaption, processId())) PostMessageA(view, WM_CLOSE, 0, 0);
    return session_.Finish(30000);
}

void Press(HWND control) { drive::ClickAt(drive::CentreOf(control)); }
