/*
 * Keeps a window's name as a global atom, with the atom's number as the value of a window
 * property. Setting a name takes one reference on the atom, which clearing gives back.
 */
#include "ui/ControlName.h"

namespace ui {

namespace {

ATOM NameAtom(HWND window) {
    return static_cast<ATOM>(reinterpret_cast<UINT_PTR>(GetPropA(window, kControlNameProperty)));
}

struct Search {
    const std::string* name;
    HWND found;
};

BOOL CALLBACK MatchName(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<Search*>(context);
    // A window without a name compares as an empty string. Returning FALSE ends the enumeration,
    // so the first match wins.
    if (ControlName(window) != *search->name) return TRUE;
    search->found = window;
    return FALSE;
}

}  // namespace

void SetControlName(HWND window, const char* name) {
    const ATOM atom = GlobalAddAtomA(name);
    if (atom) SetPropA(window, kControlNameProperty, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(atom)));
}

void ClearControlName(HWND window) {
    // RemovePropA hands back the old value, or null if there was none, so a repeated call releases
    // nothing.
    const ATOM atom = static_cast<ATOM>(reinterpret_cast<UINT_PTR>(RemovePropA(window, kControlNameProperty)));
    if (atom) GlobalDeleteAtom(atom);
}

std::string ControlName(HWND window) {
    const ATOM atom = NameAtom(window);
    if (!atom) return {};
    // An atom's name has at most 255 characters, so it fits with its terminator.
    char text[256];
    const UINT length = GlobalGetAtomNameA(atom, text, sizeof text);
    return std::string(text, length);
}

HWND FindNamedControl(HWND root, const std::string& name) {
    // EnumChildWindows walks every descendant, depth first.
    Search search{&name, nullptr};
    EnumChildWindows(root, MatchName, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace ui
