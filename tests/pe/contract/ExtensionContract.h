#pragma once

#include "tests/pe/reader/PeExports.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pe {

struct EntryPoint {
    std::string_view name;
    std::uint32_t ordinal;
};

// The host finds the extension by these exports, by name and ordinal.
inline constexpr std::array<EntryPoint, 4> kEntryPoints{{
    {"tsxGetData", 1},
    {"tsxOnLeftClick", 2},
    {"tsxDeactivate", 3},
    {"tsxOnRightClick", 4},
}};

// One line per way the exports differ from exactly kEntryPoints: a missing or
// renumbered entry point, a forwarded one, and any other export (a decorated
// spelling of an entry point is named as such). Empty when they match.
std::vector<std::string> exportProblems(const std::vector<Export>& exports);

// Whether a DLL ships with Windows itself, so that the extension may import
// it: the host's machine has nothing else beside Vornsh.tsx.
bool isSystemDll(std::string_view name);

}  // namespace pe
