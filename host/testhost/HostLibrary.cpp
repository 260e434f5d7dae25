/*
 * Resolves an export by name or ends the process; a null module counts as a missing export.
 */
#include "host/testhost/HostLibrary.h"

#include <cstdio>
#include <cstdlib>

FARPROC Export(HMODULE module, const char* name) {
    FARPROC address = module ? GetProcAddress(module, name) : nullptr;
    if (!address) {
        std::printf("error missing-export %s\n", name);
        std::exit(3);
    }
    return address;
}
