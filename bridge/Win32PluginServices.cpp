#include <windows.h>

#include "Application.h"
#include "PluginServices.h"

void ShowPluginMessage(const std::string& text) {
    MessageBoxA(ui::ApplicationHandle(), text.c_str(), ui::ApplicationTitle().c_str(), MB_OK);
}

char UserDecimalSeparator() {
    char separator[4] = ".";
    GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, sizeof separator);
    return separator[0];
}

void DetachApplicationWindow() { ui::SetApplicationHandle(nullptr); }
