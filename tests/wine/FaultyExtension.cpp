// Extensions that go wrong, for the host's side of the boundary: with
// REFUSE_IDENTITY it turns tsxGetData down; otherwise it accepts, passes an
// error on from its left click as the real extension does, and faults in its
// right click. Neither shows anything; being deactivated it says so on
// standard output.
#include <windows.h>

#include <cstdint>
#include <cstring>

#include "tsxapi/SehGuard.h"

extern "C" {

__declspec(dllexport) int32_t __cdecl tsxGetData(uint8_t* record, int32_t) {
#if defined(REFUSE_IDENTITY)
    (void)record;
    return -1;
#else
    std::memset(record, 0, 100);
    std::strcpy(reinterpret_cast<char*>(record), "Faulty");
    return 0;
#endif
}

__declspec(dllexport) int32_t __cdecl tsxOnLeftClick() { RaisePassedOnError("the left click broke"); }

__declspec(dllexport) void __cdecl tsxOnRightClick() {
    volatile int* nowhere = nullptr;
    *nowhere = 1;
}

__declspec(dllexport) void __cdecl tsxDeactivate() {
    static const char kSaid[] = "faulty: deactivated\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), kSaid, sizeof kSaid - 1, &written, nullptr);
}

}  // extern "C"
