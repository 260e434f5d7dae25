/*
 * Finds a message box, its text and its buttons through enumeration callbacks that write their
 * result through the LPARAM context. FindBox and FindButton return FALSE to stop at the first
 * match, while LongestStatic goes through all the child windows to compare them. The box from
 * FindThreadMessageBox is what the other two functions search.
 */
#include "host/app/ModalBox.h"

#include <algorithm>

namespace vornhost {

namespace {

std::string WindowText(HWND window) {
    char text[4096];
    const int length = GetWindowTextA(window, text, sizeof text);
    return std::string(text, length > 0 ? length : 0);
}

bool HasClass(HWND window, const char* name) {
    char found[64];
    return GetClassNameA(window, found, sizeof found) > 0 && lstrcmpiA(found, name) == 0;
}

BOOL CALLBACK FindBox(HWND window, LPARAM found) {
    if (!IsWindowVisible(window) || !HasClass(window, "#32770")) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

BOOL CALLBACK LongestStatic(HWND child, LPARAM found) {
    auto& text = *reinterpret_cast<std::string*>(found);
    if (HasClass(child, "Static")) {
        std::string candidate = WindowText(child);
        // Of two texts of equal length the earlier one stays.
        if (candidate.size() > text.size()) text = std::move(candidate);
    }
    return TRUE;
}

struct ButtonSearch {
    std::string caption;
    HWND found = nullptr;
};

BOOL CALLBACK FindButton(HWND child, LPARAM context) {
    auto& search = *reinterpret_cast<ButtonSearch*>(context);
    if (!HasClass(child, "Button") || !IsWindowVisible(child)) return TRUE;
    std::string text = WindowText(child);
    // The '&' only marks the access key: "&Yes" is found as "Yes". The wanted caption is compared
    // as given, so it must hold no '&' itself.
    text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
    if (text != search.caption) return TRUE;
    search.found = child;
    return FALSE;
}

}  // namespace

HWND FindThreadMessageBox() {
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindBox, reinterpret_cast<LPARAM>(&box));
    return box;
}

std::string MessageBoxText(HWND box) {
    std::string text;
    EnumChildWindows(box, LongestStatic, reinterpret_cast<LPARAM>(&text));
    return text;
}

HWND MessageBoxButton(HWND box, const std::string& caption) {
    ButtonSearch search{caption};
    EnumChildWindows(box, FindButton, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace vornhost
