// A host that breaks on purpose: once armed with a function name, every call
// of that host function faults with an access violation inside the host, so
// that tests can watch an extension survive a broken host.
#pragma once

#include <cstdint>

namespace vornhost {

inline constexpr uintptr_t kFaultAddress = ~uintptr_t{0xF};

void ArmFault(const char* functionName);  // null disarms
bool FaultArmedFor(const char* functionName);
[[noreturn]] void FaultNow();

}  // namespace vornhost
