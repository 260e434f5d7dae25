// What the plugin framework needs from the platform it runs on. Windows
// provides them in the extension; native tests provide recording versions.
#pragma once

#include <string>

// The plain modal message box (the text and an OK button), captioned with the
// application title.
void ShowPluginMessage(const std::string& text);

// The decimal separator of the user's regional settings.
char UserDecimalSeparator();

// Detaches the window layer from any host window before the library goes away.
void DetachApplicationWindow();
