// A host that breaks on purpose, in two ways.
//
// A fault: once armed with a function name, every call of that host function
// faults with an access violation inside the host, so that tests can watch an
// extension survive a broken host.
//
// A failure by count, as a host out of memory gives it: the Nth allocation
// of the host's allocator (its own and the extension's), or the Nth call of
// one host function, fails; only that one, or that one and every one after
// it. A failed allocation gives null; a failed call returns its zero result
// and does nothing. Tests walk N over every allocation of a run.
#pragma once

#include <cstdint>

namespace vornhost {

inline constexpr uintptr_t kFaultAddress = ~uintptr_t{0xF};

namespace detail {
extern bool anyCallFaultArmed;
}
// Whether a fault or a failure of calls is armed at all. Every host call asks
// first, millions of times in a subdivision, so the common answer (none) is
// one load; only then are the names compared.
inline bool CallFaultArmed() { return detail::anyCallFaultArmed; }
// Once armed: faults when the fault is armed for the function, else counts
// the call (CallFailsNow). Out of line, so that an export's common path
// keeps no registers for it.
bool CallRefused(const char* functionName);

void ArmFault(const char* functionName);  // null disarms
bool FaultArmedFor(const char* functionName);
[[noreturn]] void FaultNow();

// nth counts from the next allocation or call, which is 1; 0 or less disarms.
// Arming either clears the count of failures injected.
void FailAllocation(int nth, bool fromThenOn);
void FailCall(const char* functionName, int nth, bool fromThenOn);  // null disarms
// Counts the call; true when it is to fail.
bool CallFailsNow(const char* functionName);
// Allocations and calls failed on purpose since the last arming.
int InjectedFailures();
// Disarms both counts and clears the number of failures injected.
void DisarmFailures();

}  // namespace vornhost
