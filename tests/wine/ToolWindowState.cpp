/*
 * Reads which of the tool window's controls are shown, as one comparable value, and prints it for
 * failure messages.
 */
#include "tests/wine/ToolWindowState.h"

#include "host/drive/ControlState.h"
#include "host/drive/WindowSearch.h"

ToolState ReadToolState(HWND toolWindow) {
    const auto shown = [&](const char* name) { return drive::IsShown(drive::FindControl(toolWindow, name)); };
    // The braces fill ToolState by position, and with every field a bool a swapped pair would
    // still compile.
    return {shown("btnsel"), shown("btnmelt"), shown("Panel4"), shown("Label5"), shown("pbar1"), shown("btncancel")};
}

void PrintTo(const ToolState& state, std::ostream* out) {
    *out << "{btnsel " << state.btnsel << ", btnmelt " << state.btnmelt << ", Panel4 " << state.Panel4 << ", Label5 "
         << state.Label5 << ", pbar1 " << state.pbar1 << ", btncancel " << state.btncancel << "}";
}
