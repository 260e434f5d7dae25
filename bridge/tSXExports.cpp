// The four functions the host calls. Each runs its work under a structured-
// exception guard, so that processor faults are reported like any other error,
// and no C++ exception ever unwinds into the host's frames: an error that an
// entry passes on leaves as a structured exception instead.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <exception>

#include "bridge/FaultExceptions.h"
#include "bridge/tSXPluginHelper.h"
#include "tsxapi/SehGuard.h"

namespace {

// Static, because a passed-on error abandons the entry's frame.
char PassedOnText[512];

void KeepPassedOnText(const char* text) {
    std::strncpy(PassedOnText, text, sizeof PassedOnText - 1);
    PassedOnText[sizeof PassedOnText - 1] = 0;
}

template <class Work>
struct EntryCall {
    Work& work;
    decltype(work()) result{};
    bool escaped = false;

    static void Run(void* context) {
        auto& call = *static_cast<EntryCall*>(context);
        try {
            call.result = call.work();
        } catch (const std::exception& error) {
            KeepPassedOnText(error.what());
            call.escaped = true;
        } catch (...) {
            KeepPassedOnText("unknown error");
            call.escaped = true;
        }
    }
};

// Runs an entry's work. A fault is reported, then either turned into
// `faultResult` or passed on; an error that leaves the work is passed on.
template <class Work>
auto GuardedEntry(Work work, bool passFaultsOn, decltype(work()) faultResult) {
    EntryCall<Work> call{work};
    SehFault fault;
    if (RunGuarded(&EntryCall<Work>::Run, &call, fault)) {
        const auto error = ExceptionFromFault(fault);
        ReportEntryError(*error);
        if (!passFaultsOn) return faultResult;
        KeepPassedOnText(error->what());
        call.escaped = true;
    }
    if (call.escaped) RaisePassedOnError(PassedOnText);
    return call.result;
}

}  // namespace

extern "C" {

int32_t __cdecl tsxGetData(uint8_t* record, int32_t extensionId) {
    return GuardedEntry([&] { return GetDataEntry(record, extensionId); }, false, int32_t{-1});
}

int32_t __cdecl tsxOnLeftClick() {
    return GuardedEntry([] { return LeftClickEntry(); }, true, int32_t{0});
}

void __cdecl tsxDeactivate() {
    GuardedEntry(
        [] {
            DeactivateEntry();
            return 0;
        },
        true, 0);
}

void __cdecl tsxOnRightClick() {
    GuardedEntry(
        [] {
            RightClickEntry();
            return 0;
        },
        true, 0);
}

}  // extern "C"
