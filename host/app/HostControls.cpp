/*
 * Finds a window by its control name, first in the main window and then in each top-level window
 * it owns, up to the first match. Owned windows are not children of the main window, so they need
 * an enumeration of their own.
 */
#include "host/app/HostControls.h"

#include "ui/ControlName.h"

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
    // FALSE ends the enumeration once something was found.
    return search.found == nullptr;
}

}  // namespace

HWND FindHostControl(HWND mainWindow, const std::string& name) {
    if (HWND found = NamedIn(mainWindow, name)) return found;
    OwnedSearch search{mainWindow, &name, nullptr};
    EnumWindows(SearchOwned, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace vornhost
