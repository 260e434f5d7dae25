#include <windows.h>

#include "Application.h"
#include "Form.h"
#include "PluginServices.h"

void ShowPluginMessage(const std::string& text) { ui::ShowMessage(text); }

char UserDecimalSeparator() {
    char separator[4] = ".";
    GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, sizeof separator);
    return separator[0];
}

void DetachApplicationWindow() { ui::SetApplicationHandle(nullptr); }
