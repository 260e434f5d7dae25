/*
 * Posts mouse clicks to a control's client centre, pumping messages after each, and reads a
 * window's text into a string.
 */
#include "tests/windows/PluginWindowFixture.h"

#include "ui/ControlName.h"

HWND PluginWindowFixture::Named(HWND form, const char* name) { return ui::FindNamedControl(form, name); }

void PluginWindowFixture::Click(HWND control) {
    RECT client;
    GetClientRect(control, &client);
    // Client coordinates: a 100 by 50 control gets (50, 25).
    const LPARAM centre = MAKELPARAM(client.right / 2, client.bottom / 2);
    PostMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, centre);
    PostMessageA(control, WM_LBUTTONUP, 0, centre);
    windowtest::PumpFor(0);
}

std::string PluginWindowFixture::Text(HWND control) {
    char text[256];
    // Longer text is cut to 255 characters.
    const int length = GetWindowTextA(control, text, sizeof text);
    return std::string(text, length > 0 ? length : 0);
}
