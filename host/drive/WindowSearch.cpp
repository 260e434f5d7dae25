/*
 * Finds top-level windows by enumerating them and comparing captions, and leaves the search below
 * a window to ui::FindNamedControl. The results are bare handles, which go stale when the other
 * process destroys its window.
 */
#include "host/drive/WindowSearch.h"

#include "host/drive/ControlState.h"
#include "ui/ControlName.h"

namespace drive {

namespace {

// Carries the query into the enumeration callback and the matches out; the caption is borrowed
// from the caller.
struct Search {
    const std::string* caption;
    DWORD processId;
    std::vector<HWND> found;
};

BOOL CALLBACK Collect(HWND window, LPARAM context) {
    auto& search = *reinterpret_cast<Search*>(context);
    // Id 0 accepts every process; otherwise foreign windows drop out before their caption is read.
    if (search.processId != 0) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner != search.processId) return TRUE;
    }
    if (Caption(window) == *search.caption) search.found.push_back(window);
    return TRUE;
}

}  // namespace

std::vector<HWND> TopLevelWindows(const std::string& caption, DWORD processId) {
    Search search{&caption, processId, {}};
    EnumWindows(Collect, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FindTopLevelWindow(const std::string& caption, DWORD processId) {
    const std::vector<HWND> windows = TopLevelWindows(caption, processId);
    return windows.empty() ? nullptr : windows.front();
}

HWND FindControl(HWND window, const std::string& name) { return ui::FindNamedControl(window, name); }

}  // namespace drive
