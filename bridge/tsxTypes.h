// The host API as the extension sees it: one global slot per host function,
// filled by name when tsxGetData binds the host library, and the binder itself.
// Every host call goes through its slot.
#pragma once

#include <cstdint>
#include <string>

#include "bridge/Exception.h"
#include "tsxapi/TsxApi.h"

namespace tsx {

#define TSX_API(tier, result, name, params, args) \
    using name##_fn = result TSXAPI_CC params;    \
    extern name##_fn* name;
#include "tsxapi/TsxApiList.h"

// The bound API level in hundredths of a host version: 0, 300, 310 or 320.
using TApiLevel = uint16_t;

// Where the binder finds the host library. Windows uses the loader; tests and
// the in-process host use tables of their own.
class HostModules {
public:
    using Module = void*;
    virtual ~HostModules() = default;
    // Loads the library by file name; none on failure, with LastError() telling why.
    virtual Module Load(const char* fileName) = 0;
    virtual uint32_t LastError() = 0;
    virtual void* Find(Module module, const char* name) = 0;
    virtual void Release(Module module) = 0;
    // The system's text for an error code as it fits a 256-byte buffer, untrimmed;
    // empty when there is none or it does not fit.
    virtual std::string SystemMessage(uint32_t code) = 0;
    // Runs one call into a freshly loaded library; the platform turns a
    // processor fault inside it into an error of the general type, so that the
    // binder can still release the library.
    virtual void CallGuarded(void (*call)(void* context), void* context) { call(context); }
};

// The modules that BindHostApi uses from now on; the platform's own by default.
void UseHostModules(HostModules* modules);
// The platform's own: the Windows loader in the extension, the in-process host
// library in native programs. Each program links one definition.
HostModules& PlatformHostModules();
HostModules& CurrentHostModules();

extern HostModules::Module HostLibrary;

TApiLevel BindHostApi();
void UnbindHostApi();
TApiLevel SelectApiLevel(HostModules::Module module);
bool BindTier1(HostModules::Module module);
bool BindTier2(HostModules::Module module);
bool BindTier3(HostModules::Module module);
void* GetHostFunction(HostModules::Module module, const char* name);
[[noreturn]] void RaiseApiLoadError(uint32_t code);

// The slot table in binding order, for the binder and for tests that look at
// what a binding left behind.
struct ApiSlot {
    int tier;
    const char* name;
    void (*assign)(void* address);
    void* (*address)();
};
extern const ApiSlot kApiSlots[];
extern const int kApiSlotCount;

}  // namespace tsx
