// Not a test: opens the tool window (Idle) and the help window as the host's
// clicks do and writes each as a PNG, for the documentation.
//
//   window_screenshots TOOL.png HELP.png
#include <cstdio>

#include "bridge/ShowPluginWindow.h"
#include "tests/windows/WindowTestSupport.h"
#include "windows/Unit1.h"
#include "windows/Unit2.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: window_screenshots TOOL.png HELP.png\n");
        return 2;
    }
    windowtest::StartPlugin();
    // One at a time, so that neither covers the other on the screen.
    ShowPluginWindow(ToolWindow);
    const bool toolWritten = vornimage::WritePng(argv[1], windowtest::Screenshot(ToolWindow->Handle()));
    ToolWindow->Close();
    ShowPluginWindow(HelpWindow);
    const bool helpWritten = vornimage::WritePng(argv[2], windowtest::Screenshot(HelpWindow->Handle()));
    windowtest::StopPlugin();
    return toolWritten && helpWritten ? 0 : 1;
}
