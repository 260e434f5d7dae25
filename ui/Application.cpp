/*
 * Keeps one shared window handle and works out the title afresh on each call.
 */
#include "ui/Application.h"

#include "ui/ApplicationTitle.h"

namespace ui {

namespace {
HWND AttachedWindow = nullptr;
}

HWND ApplicationHandle() { return AttachedWindow; }

void SetApplicationHandle(HWND window) { AttachedWindow = window; }

std::string ApplicationTitle() {
    char path[MAX_PATH];
    // Null asks for the program that started the process, even when this code sits in a DLL.
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    return ApplicationTitleFromPath(std::string(path, length));
}

}  // namespace ui
