// A message loop that runs for a while, for the test programs that drive
// windows under Wine.
#pragma once

#include <windows.h>

#include <functional>

namespace controls::test {

// Dispatches messages until `done` holds or the time is up; true if done.
bool PumpUntil(const std::function<bool()>& done, DWORD milliseconds);
void PumpFor(DWORD milliseconds);

}  // namespace controls::test
