// Structured exceptions at the boundary between the host and an extension.
// Windows reports processor faults, and errors that an entry passes on to its
// caller, as structured exceptions; C++ exceptions must never unwind into the
// other side's frames. These helpers catch the former and raise the latter.
#pragma once

#if defined(_WIN32)

#include <cstdint>

// The code an extension raises when it passes an error on to the host. Its
// first parameter points to the zero-terminated report text (it may be null).
constexpr uint32_t kPassedOnErrorCode = 0xE0565348;

struct SehFault {
    uint32_t code = 0;
    void* address = nullptr;  // where it happened
    uint32_t parameterCount = 0;
    uintptr_t parameters[15] = {};
};

// Runs body(context). When a structured exception leaves it, the frames in
// between are abandoned without running their C++ destructors, the fault is
// described in `fault` and the result is true. body must not throw C++
// exceptions.
bool RunGuarded(void (*body)(void* context), void* context, SehFault& fault);

// Passes an error on to the caller of an entry point; does not return.
[[noreturn]] void RaisePassedOnError(const char* text);

#endif
