// The visible states of the tool window: which of the six controls that
// tell them apart are shown.
#pragma once

#include <windows.h>

#include <ostream>

struct ToolState {
    bool btnsel, btnmelt, Panel4, Label5, pbar1, btncancel;
    friend bool operator==(const ToolState&, const ToolState&) = default;
};

inline constexpr ToolState kIdle{true, false, false, false, false, false};
inline constexpr ToolState kAwaitingSecondPress{false, true, true, false, false, false};
inline constexpr ToolState kRunning{false, false, false, true, true, true};

ToolState ReadToolState(HWND toolWindow);
void PrintTo(const ToolState& state, std::ostream* out);
