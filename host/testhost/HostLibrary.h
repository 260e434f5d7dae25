// Functions of the loaded extension and host library, looked up by name. A
// missing one ends the host program: its caller cannot go on without it.
#pragma once

#include <windows.h>

#include "host/exports/HostFunctionTypes.h"

// Prints "error missing-export NAME" and exits with 3 when absent.
FARPROC Export(HMODULE module, const char* name);

template <class Function>
Function* Lookup(HMODULE module, const char* name) {
    return reinterpret_cast<Function*>(reinterpret_cast<void (*)()>(Export(module, name)));
}

// A host function or control of the host library, with its declared type.
#define HOST_FUNCTION(module, name) Lookup<name##_fn>(module, #name)
