// The x87 setting every entry point establishes: all exceptions masked, 64-bit
// significand, round to nearest. It is not restored, so it stays in force for
// the host after the entry returns.
#pragma once

#include <cstdint>

constexpr uint16_t kExtensionControlWord = 0x133F;
// The bits of the control word that mean something; the processor may report
// the reserved ones (such as bit 6) as set whatever was loaded.
constexpr uint16_t kControlWordMeaningfulBits = 0x1F3F;

void InitFPU();
void LoadControlWord(uint16_t word);

// Inline: the melt looks at it after every message pump, millions of times.
inline uint16_t CurrentControlWord() {
    uint16_t word;
    __asm__ volatile("fnstcw %0" : "=m"(word));
    return word;
}
