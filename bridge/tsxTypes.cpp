/*
 * Fills one global pointer per host function by looking its name up in the host library, tier by
 * tier, and returns the highest API level whose tiers all bound. BindHostApi loads the library
 * through the current HostModules and hands it to SelectApiLevel, which needs tier 1 before it can
 * ask the host for its version. UnbindHostApi releases the library but leaves the slots filled, so
 * host calls belong between the two.
 */
#include "bridge/tsxTypes.h"

#include <cstdio>

namespace tsx {

// The list is expanded twice, here into null slots and below into table rows, so one entry in it
// yields both.
#define TSX_API(tier, result, name, params, args) name##_fn* name = nullptr;
#include "tsxapi/TsxApiList.h"

// Function and data pointers are cast through a plain function pointer type so
// that gcc's cast-function-type warning stays quiet.
#define TSX_API(tier, result, name, params, args)                                                                    \
    {tier, #name, [](void* address) { name = reinterpret_cast<name##_fn*>(reinterpret_cast<void (*)()>(address)); }, \
     []() -> void* { return reinterpret_cast<void*>(reinterpret_cast<void (*)()>(name)); }},
const ApiSlot kApiSlots[] = {
#include "tsxapi/TsxApiList.h"
};
const int kApiSlotCount = sizeof(kApiSlots) / sizeof(kApiSlots[0]);

// Null while nothing is bound. Level 0 also leaves it set, since the library stays loaded then.
HostModules::Module HostLibrary = nullptr;

namespace {

HostModules* ChosenModules = nullptr;

const char kHostLibraryName[] = "tsxapi.dll";

// Fills the slots of one tier in order; the first missing name ends the tier and
// leaves its slot and all after it as they were.
bool BindTier(HostModules::Module module, int tier) {
    try {
        for (const ApiSlot& slot : kApiSlots) {
            // GetHostFunction throws before assign runs, which is why a missing name leaves its
            // slot alone.
            if (slot.tier == tier) slot.assign(GetHostFunction(module, slot.name));
        }
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

// The object is borrowed, not owned. Switch only while nothing is bound: UnbindHostApi releases
// through the modules current at that moment, not those that loaded the library.
void UseHostModules(HostModules* modules) { ChosenModules = modules; }

HostModules& CurrentHostModules() { return ChosenModules ? *ChosenModules : PlatformHostModules(); }

TApiLevel BindHostApi() {
    UnbindHostApi();
    HostModules& modules = CurrentHostModules();
    HostModules::Module module = modules.Load(kHostLibraryName);
    if (!module) RaiseApiLoadError(modules.LastError());
    TApiLevel level;
    try {
        level = SelectApiLevel(module);
    } catch (...) {
        // HostLibrary is not set yet, so no later UnbindHostApi would release this module.
        modules.Release(module);
        throw;
    }
    HostLibrary = module;
    return level;
}

void UnbindHostApi() {
    if (!HostLibrary) return;
    CurrentHostModules().Release(HostLibrary);
    HostLibrary = nullptr;
}

// The lower of host version and bound tiers decides: version 315 gives 310 without trying tier 3,
// and version 320 with a tier 3 name missing gives 310 too.
TApiLevel SelectApiLevel(HostModules::Module module) {
    if (!BindTier1(module)) return 0;
    struct VersionQuery {
        short hostVersion = 0;
        short revision;  // not read
    } query;
    // The lambda captures nothing, as CallGuarded takes a plain function pointer; the query
    // travels through context.
    CurrentHostModules().CallGuarded(
        [](void* context) {
            auto& q = *static_cast<VersionQuery*>(context);
            tsxGetTsVersionNbrs(&q.hostVersion, &q.revision);
        },
        &query);
    const short hostVersion = query.hostVersion;
    if (hostVersion < 310) return 300;
    if (!BindTier2(module)) return 300;
    if (hostVersion < 320) return 310;
    if (!BindTier3(module)) return 310;
    return 320;
}

bool BindTier1(HostModules::Module module) { return BindTier(module, 1); }
bool BindTier2(HostModules::Module module) { return BindTier(module, 2); }
bool BindTier3(HostModules::Module module) { return BindTier(module, 3); }

void* GetHostFunction(HostModules::Module module, const char* name) {
    void* address = CurrentHostModules().Find(module, name);
    if (!address) {
        throw EtsxFunctionNotFound(std::string("A necessary API function(") + name + ")\r\n" +
                                   "could not be found in " + kHostLibraryName);
    }
    return address;
}

void RaiseApiLoadError(uint32_t code) {
    std::string text = CurrentHostModules().SystemMessage(code);
    while (!text.empty() && (static_cast<unsigned char>(text.back()) <= 32 || text.back() == '.')) text.pop_back();
    char message[400];
    // The code prints as signed, so 0x80004005 shows as -2147467259; text beyond 399 characters is
    // cut.
    std::snprintf(message, sizeof message, "Error %d initializing tSX API in Plugin: %s", static_cast<int32_t>(code),
                  text.c_str());
    throw Exception(message);
}

}  // namespace tsx
