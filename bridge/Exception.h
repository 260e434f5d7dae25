// The general error type of the extension and the kinds derived from it. Every
// entry point catches these and reports the type name and the message.
#pragma once

#include <exception>
#include <string>
#include <utility>

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}

    // The type's name as the error report shows it.
    virtual const char* ClassName() const { return "Exception"; }
    // Throws a copy of the error with its own dynamic type.
    [[noreturn]] virtual void Raise() const { throw *this; }
    const std::string& Message() const { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

#define VORN_DECLARE_EXCEPTION(Name, Base)                        \
    class Name : public Base {                                    \
    public:                                                       \
        using Base::Base;                                         \
        const char* ClassName() const override { return #Name; }  \
        [[noreturn]] void Raise() const override { throw *this; } \
    }

VORN_DECLARE_EXCEPTION(EtsxFunctionNotFound, Exception);
// A text that is not a number.
VORN_DECLARE_EXCEPTION(EConvertError, Exception);
// Floating-point results outside a type's range, and processor faults.
VORN_DECLARE_EXCEPTION(EOverflow, Exception);
VORN_DECLARE_EXCEPTION(EInvalidOp, Exception);
VORN_DECLARE_EXCEPTION(EZeroDivide, Exception);
VORN_DECLARE_EXCEPTION(EDivByZero, Exception);
VORN_DECLARE_EXCEPTION(EAccessViolation, Exception);
VORN_DECLARE_EXCEPTION(EStackOverflow, Exception);
VORN_DECLARE_EXCEPTION(EExternalException, Exception);
