#include "host/exports/FaultInjection.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace vornhost {

namespace {
std::string Armed;
}

void ArmFault(const char* functionName) { Armed = functionName ? functionName : ""; }

bool FaultArmedFor(const char* functionName) { return !Armed.empty() && Armed == functionName; }

void FaultNow() {
    // A write to the top of the address space, which no user-mode program may
    // touch (Wine keeps the lowest pages mapped for old programs, so not to 0).
    // The volatile keeps the compiler from turning it into a trap instruction.
    int* volatile target = reinterpret_cast<int*>(kFaultAddress);
    *target = 0;
    std::abort();
}

}  // namespace vornhost
