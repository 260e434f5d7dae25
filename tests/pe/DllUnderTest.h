#pragma once

#include <filesystem>

// The DLL the checks read: the program's first argument, or else Vornsh.tsx
// in the program's own folder.
const std::filesystem::path& dllUnderTest();
