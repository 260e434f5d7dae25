// The host library through the Windows loader.
#include <windows.h>

#include "bridge/FaultExceptions.h"
#include "bridge/tsxTypes.h"

namespace tsx {

namespace {

class Win32HostModules final : public HostModules {
public:
    // The host program has normally loaded the library already, and a module of
    // that name is then shared. Otherwise the search covers the host program's
    // folder and the system folders, never the current directory, so a stray
    // tsxapi.dll in a document folder cannot be planted into the host.
    Module Load(const char* fileName) override {
        return LoadLibraryExA(fileName, nullptr, LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
    }

    uint32_t LastError() override { return GetLastError(); }

    void* Find(Module module, const char* name) override {
        return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
    }

    void Release(Module module) override { FreeLibrary(static_cast<HMODULE>(module)); }

    std::string SystemMessage(uint32_t code) override {
        char buffer[256];
        const DWORD length =
            FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ARGUMENT_ARRAY,
                           nullptr, code, 0, buffer, sizeof buffer, nullptr);
        return std::string(buffer, length);
    }

    void CallGuarded(void (*call)(void*), void* context) override {
        SehFault fault;
        if (RunGuarded(call, context, fault)) ExceptionFromFault(fault)->Raise();
    }
};

}  // namespace

HostModules& PlatformHostModules() {
    static Win32HostModules modules;
    return modules;
}

}  // namespace tsx
