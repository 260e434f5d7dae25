/*
 * Expands the API list twice: into one wrapper function per entry, which notes its arguments and
 * forwards the call, and into a table of those wrappers' addresses. RecordHostCalls binds the host
 * first and then overwrites each slot with the wrapper at the same index. The wrappers append
 * through one pointer shared by the file, so there is one destination at a time, and that vector
 * must stay alive until StopRecordingHostCalls clears the pointer.
 */
#include "tests/mesh/HostCallRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <type_traits>

#include "bridge/tsxTypes.h"
#include "host/exports/HostExports.h"
#include "host/inprocess/InProcessHost.h"

namespace {

std::vector<std::string>* recorded = nullptr;

template <class T>
std::string ArgumentText(T value) {
    if constexpr (std::is_pointer_v<T>) {
        return value != nullptr ? "&" : "null";
    } else if constexpr (std::is_integral_v<T>) {
        return std::to_string(value);
    } else {
        return std::to_string(static_cast<double>(value));
    }
}

template <class... T>
void Note(const char* name, T... arguments) {
    if (recorded == nullptr) return;
    // The name takes element 0, so the array is not empty even for a call without arguments, which
    // gives "name()".
    const std::string texts[] = {std::string(name), ArgumentText(arguments)...};
    std::string text = texts[0] + "(";
    for (std::size_t i = 1; i <= sizeof...(T); ++i) text += (i > 1 ? ", " : "") + texts[i];
    recorded->push_back(text + ")");
}

#define TSX_API(tier, result, name, params, args)                  \
    result TSXAPI_CC Record_##name params {                        \
        [](auto... forwarded) { Note(#name, forwarded...); } args; \
        return ::name args;                                        \
    }
#include "tsxapi/TsxApiList.h"

struct Wrapper {
    const char* name;
    void* address;
};

const Wrapper kWrappers[] = {
#define TSX_API(tier, result, name, params, args) \
    {#name, reinterpret_cast<void*>(reinterpret_cast<void (*)()>(&Record_##name))},
#include "tsxapi/TsxApiList.h"
};

}  // namespace

void RecordHostCalls(std::vector<std::string>& calls) {
    vornsh::BindInProcessHostApi();
    // Both tables follow TsxApiList.h.
    for (int i = 0; i < tsx::kApiSlotCount; ++i) {
        // A mismatch returns from here with the recording still off, before a wrapper of another
        // signature lands in the slot.
        ASSERT_STREQ(tsx::kApiSlots[i].name, kWrappers[i].name);
        tsx::kApiSlots[i].assign(kWrappers[i].address);
    }
    recorded = &calls;
}

void StopRecordingHostCalls() {
    recorded = nullptr;
    vornsh::BindInProcessHostApi();
}

std::vector<std::string> CallsNamed(const std::vector<std::string>& calls, const std::vector<std::string>& names) {
    std::vector<std::string> found;
    for (const std::string& call : calls) {
        const std::string name = call.substr(0, call.find('('));
        if (std::find(names.begin(), names.end(), name) != names.end()) found.push_back(call);
    }
    return found;
}
