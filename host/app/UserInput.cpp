/*
 * Finds a host control by name and feeds windows mouse and key messages through their message
 * queue, leaving the real pointer and keyboard alone. The posting functions return before anything
 * is handled, so the effect shows only after the window's thread has pumped the messages.
 */
#include "UserInput.h"

#include "ControlName.h"

namespace vornhost {

namespace {

struct OwnedSearch {
    HWND owner;
    const std::string* name;
    HWND found;
};

HWND NamedIn(HWND root, const std::string& name) {
    if (ui::ControlName(root) == name) return root;
    return ui::FindNamedControl(root, name);
}

BOOL CALLBACK SearchOwned(HWND window, LPARAM context) {
    auto& search = *reinterpret_cast<OwnedSearch*>(context);
    if (GetWindow(window, GW_OWNER) != search.owner) return TRUE;
    search.found = NamedIn(window, *search.name);
    // FALSE ends the enumeration, so the first owned window with a match wins; a null result lets
    // it go on.
    return search.found == nullptr;
}

LPARAM ClientCentre(HWND window) {
    RECT area;
    GetClientRect(window, &area);
    // A client area starts at 0, 0, so 200 by 40 gives the point 100, 20.
    return MAKELPARAM(area.right / 2, area.bottom / 2);
}

}  // namespace

HWND FindHostControl(HWND mainWindow, const std::string& name) {
    if (HWND found = NamedIn(mainWindow, name)) return found;
    OwnedSearch search{mainWindow, &name, nullptr};
    EnumWindows(SearchOwned, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void PostClick(HWND window, bool rightButton) {
    const LPARAM at = ClientCentre(window);
    const WPARAM held = rightButton ? MK_RBUTTON : MK_LBUTTON;
    PostMessageA(window, WM_MOUSEMOVE, 0, at);
    PostMessageA(window, rightButton ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, held, at);
    PostMessageA(window, rightButton ? WM_RBUTTONUP : WM_LBUTTONUP, 0, at);
}

void PostKey(HWND window, UINT virtualKey) {
    const UINT scan = MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC);
    PostMessageA(window, WM_KEYDOWN, virtualKey, static_cast<LPARAM>(1 | scan << 16));
    // Bits 30 and 31 say that the key was down and is now going up.
    PostMessageA(window, WM_KEYUP, virtualKey, static_cast<LPARAM>(1 | scan << 16 | 3u << 30));
}

}  // namespace vornhost
