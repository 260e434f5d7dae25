/*
 * Polls a condition against a tick-count deadline; it runs at least once, even with a timeout of
 * zero.
 */
#include "host/drive/Wait.h"

#include <windows.h>

namespace drive {

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(timeoutMs);
    while (!condition()) {
        if (GetTickCount64() >= deadline) return condition();
        Sleep(10);
    }
    return true;
}

}  // namespace drive
