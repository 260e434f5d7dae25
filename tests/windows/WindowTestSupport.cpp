/*
 * Creates and destroys the plugin's host object within the test process, and captures a window
 * after forcing it to repaint.
 */
#include "tests/windows/WindowTestSupport.h"

#include "bridge/tSXPluginHelper.h"
#include "bridge/tsxTypes.h"
#include "host/drive/Screenshot.h"

namespace windowtest {

void StartPlugin() {
    PluginLibraryProc(kCreatePluginHost);
    tsx::BindHostApi();
}

void StopPlugin() { delete PluginHost; }

vornimage::RgbImage Screenshot(HWND window) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // Gives painting that is still under way 200 ms to reach the screen.
    PumpFor(200);
    return drive::CaptureWindow(window).image;
}

}  // namespace windowtest
