/*
 * Plays the loader of the host library: Load hands out one token, Find turns a name into a made-up
 * address or the version function, and the counters and journal keep what the caller did. The
 * version function gets no object to work on, so it reaches the current fake through Active, which
 * the constructor sets.
 */
#include "tests/bridge/FakeHostModules.h"

#include <cstring>

namespace {

FakeHostModules* Active = nullptr;
int ModuleToken;

void TSXAPI_CC FakeVersion(short* version, short* revision) {
    Active->versionAsked = true;
    if (Active->versionThrows) throw Exception("version query failed");
    *version = Active->version;
    *revision = -12345;  // the binder ignores it
}

}  // namespace

FakeHostModules::FakeHostModules() { Active = this; }

FakeHostModules::~FakeHostModules() {
    // A newer fake may have taken Active over, and an older one must not clear it.
    if (Active == this) Active = nullptr;
}

tsx::HostModules::Module FakeHostModules::Load(const char* fileName) {
    if (events) events->push_back(std::string("load ") + fileName);
    if (loadFails) return nullptr;
    ++loads;
    return &ModuleToken;
}

void* FakeHostModules::Find(Module module, const char* name) {
    if (module != &ModuleToken) return nullptr;
    lookups.push_back(name);
    if (missing.count(name)) return nullptr;
    if (std::strcmp(name, "tsxGetTsVersionNbrs") == 0)
        return reinterpret_cast<void*>(reinterpret_cast<void (*)()>(&FakeVersion));
    return AddressOf(SlotIndex(name), generation);
}

void FakeHostModules::Release(Module) {
    ++releases;
    if (events) events->push_back("release host library");
}

std::string FakeHostModules::SystemMessage(uint32_t) { return systemText; }

// The results are numbers to compare, not code to call: slot 3 of generation 2 gives 0x200000 + 48
// = 0x200030.
void* FakeHostModules::AddressOf(int slotIndex, int generation) {
    return reinterpret_cast<void*>(static_cast<uintptr_t>(0x100000 * generation + 16 * slotIndex));
}

std::vector<std::string> TierNames(int tier) {
    std::vector<std::string> names;
    for (int i = 0; i < tsx::kApiSlotCount; ++i)
        if (tsx::kApiSlots[i].tier == tier) names.push_back(tsx::kApiSlots[i].name);
    return names;
}

int SlotIndex(const std::string& name) {
    for (int i = 0; i < tsx::kApiSlotCount; ++i)
        if (name == tsx::kApiSlots[i].name) return i;
    return -1;
}
