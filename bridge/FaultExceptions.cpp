/*
 * Turns a structured exception code into a heap-allocated error that the caller owns and can
 * report or throw with Raise(). Access violations and codes without a case of their own get a
 * formatted text, the others a fixed one.
 */
#include "bridge/FaultExceptions.h"

#include <windows.h>

#include <cstdio>

// Declared in this source file, so code elsewhere catches these as Exception; ClassName() still
// gives their own names.
VORN_DECLARE_EXCEPTION(EIntOverflow, Exception);
VORN_DECLARE_EXCEPTION(EUnderflow, Exception);
VORN_DECLARE_EXCEPTION(EPrivilege, Exception);

std::unique_ptr<Exception> ExceptionFromFault(const SehFault& fault) {
    char text[160];
    switch (fault.code) {
        case EXCEPTION_ACCESS_VIOLATION: {
            // For an access violation, parameter 0 is the kind of access (0 read, 1 write, 8
            // execution) and parameter 1 the address touched.
            const char* access = fault.parameters[0] == 1 ? "Write" : fault.parameters[0] == 8 ? "Execution" : "Read";
            std::snprintf(text, sizeof text, "Access violation at address %08lX. %s of address %08lX",
                          static_cast<unsigned long>(reinterpret_cast<uintptr_t>(fault.address)), access,
                          static_cast<unsigned long>(fault.parameters[1]));
            return std::make_unique<EAccessViolation>(text);
        }
        case EXCEPTION_INT_DIVIDE_BY_ZERO: return std::make_unique<EDivByZero>("Division by zero");
        case EXCEPTION_INT_OVERFLOW: return std::make_unique<EIntOverflow>("Integer overflow");
        case EXCEPTION_FLT_DIVIDE_BY_ZERO: return std::make_unique<EZeroDivide>("Floating point division by zero");
        case EXCEPTION_FLT_OVERFLOW: return std::make_unique<EOverflow>("Floating point overflow");
        case EXCEPTION_FLT_UNDERFLOW: return std::make_unique<EUnderflow>("Floating point underflow");
        case EXCEPTION_FLT_INVALID_OPERATION:
        case EXCEPTION_FLT_DENORMAL_OPERAND:
        case EXCEPTION_FLT_INEXACT_RESULT:
        case EXCEPTION_FLT_STACK_CHECK: return std::make_unique<EInvalidOp>("Invalid floating point operation");
        case EXCEPTION_STACK_OVERFLOW: return std::make_unique<EStackOverflow>("Stack overflow");
        case EXCEPTION_PRIV_INSTRUCTION: return std::make_unique<EPrivilege>("Privileged instruction");
        default:
            // The code itself is the only detail here: 0xC000001D becomes "External exception
            // C000001D".
            std::snprintf(text, sizeof text, "External exception %lX", static_cast<unsigned long>(fault.code));
            return std::make_unique<EExternalException>(text);
    }
}
