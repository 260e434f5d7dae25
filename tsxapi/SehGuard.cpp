#include "tsxapi/SehGuard.h"

#include <windows.h>

namespace {

// An x86 exception registration on the stack: the system walks the chain at
// fs:[0] when a structured exception is raised on this thread.
struct GuardFrame {
    GuardFrame* next;
    void* handler;
    void* resume[5];  // __builtin_setjmp buffer
    SehFault* fault;
};

GuardFrame* CurrentChain() {
    GuardFrame* head;
    __asm__ volatile("movl %%fs:0, %0" : "=r"(head));
    return head;
}

void SetChain(GuardFrame* head) { __asm__ volatile("movl %0, %%fs:0" : : "r"(head) : "memory"); }

EXCEPTION_DISPOSITION __cdecl GuardHandler(EXCEPTION_RECORD* record, void* establisher, CONTEXT*, void*) {
    if (record->ExceptionFlags & (EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND)) return ExceptionContinueSearch;
    auto* frame = static_cast<GuardFrame*>(establisher);
    SehFault& fault = *frame->fault;
    fault.code = record->ExceptionCode;
    fault.address = record->ExceptionAddress;
    fault.parameterCount = record->NumberParameters;
    for (DWORD i = 0; i < record->NumberParameters && i < 15; ++i)
        fault.parameters[i] = record->ExceptionInformation[i];
    // Let the handlers of inner frames finish their unwinding, then resume at
    // the guard with our own registration on top of the chain.
    RtlUnwind(establisher, nullptr, record, nullptr);
    __builtin_longjmp(frame->resume, 1);
}

}  // namespace

// Kept out of line: __builtin_setjmp and the code that longjmps to it must
// live in different functions, and this one has no C++ cleanups.
__attribute__((noinline)) bool RunGuarded(void (*body)(void*), void* context, SehFault& fault) {
    GuardFrame frame;
    frame.next = CurrentChain();
    frame.handler = reinterpret_cast<void*>(&GuardHandler);
    frame.fault = &fault;
    SetChain(&frame);
    if (__builtin_setjmp(frame.resume) == 0) {
        body(context);
        SetChain(frame.next);
        return false;
    }
    SetChain(frame.next);
    return true;
}

void RaisePassedOnError(const char* text) {
    const ULONG_PTR parameter = reinterpret_cast<ULONG_PTR>(text);
    RaiseException(kPassedOnErrorCode, EXCEPTION_NONCONTINUABLE, 1, &parameter);
    __builtin_unreachable();
}
