/*
 * Carries the platform services to the window layer and Win32; of the regional decimal separator
 * only the first character counts.
 */
#include <windows.h>

#include "bridge/PluginServices.h"
#include "ui/Application.h"
#include "ui/Form.h"

void ShowPluginMessage(const std::string& text) { ui::ShowMessage(text); }

char UserDecimalSeparator() {
    char separator[4] = ".";
    GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, sizeof separator);
    return separator[0];
}

void DetachApplicationWindow() { ui::SetApplicationHandle(nullptr); }
