// A host library made of a table: which names it offers, the version it
// reports, and a record of every load, lookup and release.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "bridge/tsxTypes.h"

class FakeHostModules final : public tsx::HostModules {
public:
    FakeHostModules();
    ~FakeHostModules() override;

    // What the library offers; every name of the list, version 320 by default.
    std::set<std::string> missing;
    short version = 320;
    bool versionThrows = false;
    // A load that fails, with the code and system text it reports.
    bool loadFails = false;
    uint32_t loadError = 126;
    std::string systemText = "The specified module could not be found.\r\n";
    // Tells bindings apart: addresses differ between generations.
    int generation = 1;

    std::vector<std::string> lookups;
    int loads = 0;
    int releases = 0;
    bool versionAsked = false;
    std::vector<std::string>* events = nullptr;  // shared journal, when set

    Module Load(const char* fileName) override;
    uint32_t LastError() override { return loadError; }
    void* Find(Module module, const char* name) override;
    void Release(Module module) override;
    std::string SystemMessage(uint32_t code) override;

    // The address this fake gives a name in a generation.
    static void* AddressOf(int slotIndex, int generation);
};

// The names of a tier, in list order.
std::vector<std::string> TierNames(int tier);
int SlotIndex(const std::string& name);
