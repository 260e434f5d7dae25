#include "host/inprocess/InProcessHost.h"

#include <cctype>
#include <cstring>

#include "host/exports/HostExports.h"

namespace vornsh {

namespace {

// The Windows code for a module that cannot be found, so that callers report
// a missing library the way the extension does.
constexpr uint32_t kModuleNotFound = 126;

// Any distinct non-null value will do: nothing is loaded.
char hostLibraryToken;

// File names compare as Windows compares them, ignoring case.
bool IsHostLibraryName(const char* fileName) {
    static const char kName[] = "tsxapi.dll";
    if (fileName == nullptr || std::strlen(fileName) != sizeof kName - 1) return false;
    for (std::size_t i = 0; kName[i] != '\0'; ++i) {
        if (std::tolower(static_cast<unsigned char>(fileName[i])) != kName[i]) return false;
    }
    return true;
}

}  // namespace

tsx::HostModules::Module InProcessHostModules::Load(const char* fileName) {
    if (IsHostLibraryName(fileName)) return &hostLibraryToken;
    lastError_ = kModuleNotFound;
    return nullptr;
}

uint32_t InProcessHostModules::LastError() { return lastError_; }

void* InProcessHostModules::Find(Module module, const char* name) {
    return module == &hostLibraryToken ? vornhost::FindHostExport(name) : nullptr;
}

void InProcessHostModules::Release(Module) {}

std::string InProcessHostModules::SystemMessage(uint32_t code) {
    return code == kModuleNotFound ? "The specified module could not be found.\r\n" : "";
}

InProcessHostModules& InProcessHost() {
    static InProcessHostModules modules;
    return modules;
}

tsx::TApiLevel BindInProcessHostApi() {
    tsx::UseHostModules(&InProcessHost());
    return tsx::BindHostApi();
}

}  // namespace vornsh

tsx::HostModules& tsx::PlatformHostModules() { return vornsh::InProcessHost(); }
