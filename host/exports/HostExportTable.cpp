/*
 * Expands the API list into a table of names and addresses, which FindHostExport searches from the
 * front for an exact, case-sensitive match, giving null when none fits.
 */
#include <cstring>

#include "host/exports/HostExports.h"

namespace vornhost {

namespace {

struct Export {
    const char* name;
    void* address;
};

const Export kExports[] = {
#define TSX_API(tier, result, name, params, args) {#name, reinterpret_cast<void*>(&::name)},
#include "tsxapi/TsxApiList.h"
};

}  // namespace

void* FindHostExport(const char* name) {
    for (const Export& entry : kExports) {
        if (std::strcmp(entry.name, name) == 0) return entry.address;
    }
    return nullptr;
}

}  // namespace vornhost
