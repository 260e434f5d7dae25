#include "host/app/ScreenCapture.h"

#include "host/drive/Screenshot.h"

namespace vornhost {

namespace {

BOOL CALLBACK PaintOwned(HWND window, LPARAM owner) {
    if (GetWindow(window, GW_OWNER) == reinterpret_cast<HWND>(owner))
        RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    return TRUE;
}

}  // namespace

vornimage::RgbImage CaptureHostWindows(HWND mainWindow) {
    // Each window paints what it has pending first, so the picture is current.
    RedrawWindow(mainWindow, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    EnumWindows(PaintOwned, reinterpret_cast<LPARAM>(mainWindow));
    GdiFlush();
    return drive::CaptureWindow(mainWindow, true).image;
}

}  // namespace vornhost
