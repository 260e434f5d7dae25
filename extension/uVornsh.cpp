// The library's main module: start-up wires the extension's handlers into the
// plugin framework; the loader's notifications reach PluginLibraryProc.
#include <windows.h>

#include "bridge/ShowPluginWindow.h"
#include "bridge/tSXPluginHelper.h"
#include "windows/Unit1.h"
#include "windows/Unit2.h"

namespace {

void VornshGetData(int32_t& result) {
    PluginHost->PluginName = "Vornasheen";
    PluginHost->PluginDescription = "Quillmere";
    PluginHost->HostInfo1 = 2;
    PluginHost->HostInfo2 = 2;
    result = 0;
}

void VornshLeftClick(int32_t& result) {
    ShowPluginWindow(ToolWindow);
    result = 0;
}

void VornshRightClick() { ShowPluginWindow(HelpWindow); }

void VornshProcessAttach() { PluginHost->RequiredVersion = 310; }

void StartUp() {
    DllProc = PluginLibraryProc;
    PluginLibraryProc(kCreatePluginHost);
    // Deactivation, process detach and the thread notifications need nothing
    // from this extension, so their handlers stay unset.
    PluginHost->OnGetData = VornshGetData;
    PluginHost->OnLeftClick = VornshLeftClick;
    PluginHost->OnRightClick = VornshRightClick;
    PluginHost->OnProcessAttach = VornshProcessAttach;
    PluginLibraryProc(kProcessAttach);
}

}  // namespace

// The loader's reasons use the framework's numbering (0 detach, 1 attach,
// 2 and 3 for threads); start-up stands in for the loader's own attach.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    try {
        if (reason == DLL_PROCESS_ATTACH) {
            StartUp();
        } else if (DllProc) {
            DllProc(static_cast<int32_t>(reason));
        }
        return TRUE;
    } catch (...) {
        // Already reported; the loader learns of it through the result.
        return FALSE;
    }
}
