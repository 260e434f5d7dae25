// The extensions the host has loaded, and the calls into them. Every entry is
// called under a structured-exception guard: an error that an extension passes
// on, or a fault inside it, ends that call only, and the host goes on.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace vornhost {

struct Extension {
    std::string path;
    std::string name;     // the file name without folder and extension: what scripts call it
    std::string tooltip;  // string table entry 2
    HMODULE module = nullptr;
    HBITMAP icon = nullptr;  // a copy of bitmap resource 2; null when it has none
    bool available = false;
    std::string problem;  // why it is unavailable
};

class ExtensionShelf {
public:
    ExtensionShelf() = default;
    ExtensionShelf(const ExtensionShelf&) = delete;
    ExtensionShelf& operator=(const ExtensionShelf&) = delete;
    ~ExtensionShelf();

    // Loads the library and asks for its identity with identifier count + 1. A
    // library that will not load, lacks an entry or fails tsxGetData stays on
    // the shelf as unavailable.
    void Load(const std::string& path);

    // Each returns what went wrong, or an empty text. A left click makes the
    // extension the active tool; choosing another tool deactivates it first.
    std::string LeftClick(size_t index);
    std::string RightClick(size_t index);
    // Deactivates the active extension, if any: another host tool was chosen.
    std::string DeactivateActive();

    // Frees every library, with whatever windows the extensions have open.
    void UnloadAll();

    const std::vector<Extension>& extensions() const { return extensions_; }

private:
    std::string Call(size_t index, const char* entry);

    std::vector<Extension> extensions_;
    int active_ = -1;
};

// Every *.tsx in the folder; none when it does not exist.
std::vector<std::string> ExtensionsInFolder(const std::string& folder);

}  // namespace vornhost
