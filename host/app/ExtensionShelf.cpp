/*
 * Loads extension libraries, checks them and calls their exported entries, turning a fault inside
 * an entry into a text for the caller. Load adds one record per library and marks it available
 * only when the four entries were found and tsxGetData returned 0; Call refuses a record that is
 * not available. Later calls name an extension by its index in extensions_, and active_ holds the
 * active tool's index or -1. Records are not removed, so an index stays valid even after
 * UnloadAll.
 */
#include "host/app/ExtensionShelf.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "host/sceneaccess/FileStem.h"
#include "tsxapi/SehGuard.h"

namespace vornhost {

namespace {

using GetDataFn = int32_t(__cdecl*)(uint8_t*, int32_t);
using EntryFn = void(__cdecl*)();

constexpr int kIconResource = 2;
constexpr int kTooltipString = 2;

// Cast through a plain function pointer: GCC warns on casts from FARPROC to
// other function types.
template <class Fn>
Fn EntryOf(HMODULE module, const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// RunGuarded is given a plain function and one context pointer, so the arguments and the result
// travel together in this struct.
struct GetDataCall {
    GetDataFn entry;
    int32_t id;
    uint8_t record[100];
    int32_t result = -1;
    static void Run(void* context) {
        auto& call = *static_cast<GetDataCall*>(context);
        call.result = call.entry(call.record, call.id);
    }
};

// The results of the click entries tell nothing this host uses, so every entry
// is called as one without a result; cdecl leaves the result register alone.
struct EntryCall {
    EntryFn entry;
    static void Run(void* context) { static_cast<EntryCall*>(context)->entry(); }
};

std::string Describe(const SehFault& fault) {
    // An error passed on carries its message as a pointer in the first parameter. Without one the
    // code is shown, as C0000005 for an access violation.
    if (fault.code == kPassedOnErrorCode && fault.parameterCount >= 1 && fault.parameters[0]) {
        return std::string("it passed on an error: ") + reinterpret_cast<const char*>(fault.parameters[0]);
    }
    char text[64];
    std::snprintf(text, sizeof text, "it faulted with code %08lX", static_cast<unsigned long>(fault.code));
    return text;
}

std::string LoadedString(HMODULE module, int id) {
    char text[256];
    const int length = LoadStringA(module, static_cast<UINT>(id), text, sizeof text);
    return std::string(text, length > 0 ? static_cast<size_t>(length) : 0);
}

}  // namespace

void ExtensionShelf::Load(const std::string& path) {
    // The record goes on the shelf first, so each early return below leaves it there with its
    // problem set.
    Extension& extension = extensions_.emplace_back();
    extension.path = path;
    extension.name = FileStem(path);
    extension.module = LoadLibraryA(path.c_str());
    if (!extension.module) {
        extension.problem = "it cannot be loaded (error " + std::to_string(GetLastError()) + ")";
        return;
    }
    extension.tooltip = LoadedString(extension.module, kTooltipString);
    extension.icon = static_cast<HBITMAP>(
        LoadImageA(extension.module, MAKEINTRESOURCEA(kIconResource), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    for (const char* entry : {"tsxGetData", "tsxOnLeftClick", "tsxOnRightClick", "tsxDeactivate"}) {
        if (!GetProcAddress(extension.module, entry)) {
            extension.problem = std::string("it does not export ") + entry;
            return;
        }
    }
    // The new record is already counted: the first library gets identifier 1, the second 2, and
    // one that failed to load still uses up its number.
    GetDataCall call{EntryOf<GetDataFn>(extension.module, "tsxGetData"), static_cast<int32_t>(extensions_.size()), {}};
    SehFault fault;
    if (RunGuarded(&GetDataCall::Run, &call, fault)) {
        extension.problem = "tsxGetData failed: " + Describe(fault);
    } else if (call.result != 0) {
        extension.problem = "tsxGetData returned " + std::to_string(call.result);
    } else {
        extension.available = true;
    }
}

std::string ExtensionShelf::Call(size_t index, const char* entry) {
    const Extension& extension = extensions_.at(index);
    if (!extension.available) return extension.name + " is unavailable: " + extension.problem;
    EntryCall call{EntryOf<EntryFn>(extension.module, entry)};
    SehFault fault;
    if (!RunGuarded(&EntryCall::Run, &call, fault)) return {};
    return extension.name + ": " + entry + " did not finish, " + Describe(fault);
}

std::string ExtensionShelf::LeftClick(size_t index) {
    // A failed deactivation is returned and the click is dropped. active_ is -1 by then, so a
    // second click goes through. Clicking the active extension again deactivates nothing.
    if (active_ >= 0 && static_cast<size_t>(active_) != index) {
        const std::string problem = DeactivateActive();
        if (!problem.empty()) return problem;
    }
    // Set before the call, so an extension whose click entry faults is still the active one and
    // gets its tsxDeactivate later.
    if (extensions_.at(index).available) active_ = static_cast<int>(index);
    return Call(index, "tsxOnLeftClick");
}

std::string ExtensionShelf::RightClick(size_t index) { return Call(index, "tsxOnRightClick"); }

std::string ExtensionShelf::DeactivateActive() {
    if (active_ < 0) return {};
    const size_t index = static_cast<size_t>(active_);
    // Cleared before the call, so that a faulting tsxDeactivate is not tried again at the next
    // change of tool.
    active_ = -1;
    return Call(index, "tsxDeactivate");
}

// The records stay, but without module and availability, so a later Call returns a message instead
// of jumping into a freed library. A second run, as from the destructor, finds null modules and
// frees nothing twice.
void ExtensionShelf::UnloadAll() {
    for (Extension& extension : extensions_) {
        if (extension.module) FreeLibrary(extension.module);
        extension.module = nullptr;
        extension.available = false;
        extension.problem = "it was unloaded";
    }
    active_ = -1;
}

ExtensionShelf::~ExtensionShelf() {
    UnloadAll();
    // The pictures are copies in the host's own memory and outlive the
    // libraries; the shelf's windows are gone by now.
    for (Extension& extension : extensions_)
        if (extension.icon) DeleteObject(extension.icon);
}

std::vector<std::string> ExtensionsInFolder(const std::string& folder) {
    std::vector<std::string> paths;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*.tsx").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return paths;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) paths.push_back(folder + "\\" + found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return paths;
}

}  // namespace vornhost
