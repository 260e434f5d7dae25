// The extension's entries load the x87 control word 0x133F (all exceptions
// masked, 64-bit significand, round to nearest) before any arithmetic. The
// tests do the same: Wine starts a process with a 53-bit significand.
#include <gtest/gtest.h>

#include <cstdint>

namespace {

class X87ControlWord : public testing::Environment {
public:
    void SetUp() override {
        const std::uint16_t controlWord = 0x133F;
        asm volatile("fldcw %0" : : "m"(controlWord));
    }
};

[[maybe_unused]] const testing::Environment* const kX87ControlWord =
    testing::AddGlobalTestEnvironment(new X87ControlWord);

}  // namespace
