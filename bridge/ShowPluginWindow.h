// Shows the single window of a plugin window class, creating it first when
// its reference is none. The reference is filled before the window is
// constructed, so that code run during construction already reaches the
// window through it; a failed construction leaves it none again.
#pragma once

#include "bridge/tSXPluginHelper.h"
#include "tsxapi/TsxApi.h"

// The host's main view window, the parent of every plugin window. A fault
// inside the host is raised as an error of the general type, so that the
// caller can still clean up.
tsxWindow MainViewWindow();

// Form: a TtsxForm class, default-constructible without a native window,
// with Construct(tsxWindow parent), Show() and Name().
template <class Form>
void ShowPluginWindow(Form*& reference) {
    if (!reference) {
        reference = new Form;
        try {
            const tsxWindow mainView = MainViewWindow();
            reference->Construct(mainView);
        } catch (...) {
            Form* halfMade = reference;
            reference = nullptr;
            delete halfMade;
            throw;
        }
    }
    PluginHost->OpenWindows.emplace_back(reference->Name(), reference);
    reference->Show();
}
