#include "host/exports/FaultInjection.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "host/scene/HostAllocator.h"

namespace vornhost {

namespace detail {
bool anyCallFaultArmed = false;
}

namespace {

std::string Armed;

// The events still to come before the one that fails, then whether every
// later one fails too.
struct CountedFailure {
    int left = 0;  // 0: disarmed, or fired
    bool fromThenOn = false;
    bool fired = false;

    void Arm(int nth, bool persistent) {
        left = nth > 0 ? nth : 0;
        fromThenOn = persistent;
        fired = false;
    }
    bool Idle() const { return left == 0 && !(fired && fromThenOn); }
    bool Fails() {
        if (fired) return fromThenOn;
        if (left == 0 || --left != 0) return false;
        fired = true;
        return true;
    }
};

CountedFailure allocationFailure;
CountedFailure callFailure;
std::string failingFunction;
int injected = 0;

bool Injected(bool fails) {
    if (fails) ++injected;
    return fails;
}

bool AllocationFails() { return Injected(allocationFailure.Fails()); }

void NoteArming() { detail::anyCallFaultArmed = !Armed.empty() || !failingFunction.empty(); }

}  // namespace

void ArmFault(const char* functionName) {
    Armed = functionName ? functionName : "";
    NoteArming();
}

bool FaultArmedFor(const char* functionName) { return !Armed.empty() && Armed == functionName; }

void FaultNow() {
    // A write to the top of the address space, which no user-mode program may
    // touch (Wine keeps the lowest pages mapped for old programs, so not to 0).
    // The volatile keeps the compiler from turning it into a trap instruction.
    int* volatile target = reinterpret_cast<int*>(kFaultAddress);
    *target = 0;
    std::abort();
}

void FailAllocation(int nth, bool fromThenOn) {
    allocationFailure.Arm(nth, fromThenOn);
    injected = 0;
    SetAllocationGate(nth > 0 ? &AllocationFails : nullptr);
}

void FailCall(const char* functionName, int nth, bool fromThenOn) {
    const bool arming = functionName != nullptr && *functionName != '\0' && nth > 0;
    failingFunction = arming ? functionName : "";
    callFailure.Arm(arming ? nth : 0, fromThenOn);
    injected = 0;
    NoteArming();
}

bool CallFailsNow(const char* functionName) {
    if (callFailure.Idle()) return false;
    return failingFunction == functionName && Injected(callFailure.Fails());
}

bool CallRefused(const char* functionName) {
    if (FaultArmedFor(functionName)) FaultNow();
    return CallFailsNow(functionName);
}

int InjectedFailures() { return injected; }

void DisarmFailures() {
    FailAllocation(0, false);
    FailCall(nullptr, 0, false);
}

}  // namespace vornhost
