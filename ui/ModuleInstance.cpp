/*
 * Finds the module that contains this function's own address, without adding a reference the
 * caller would have to release.
 */
#include "ui/ModuleInstance.h"

namespace ui {

HINSTANCE ModuleInstance() {
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&ModuleInstance), &module);
    return module;
}

}  // namespace ui
