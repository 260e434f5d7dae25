#include "FPU.h"

void LoadControlWord(uint16_t word) { __asm__ volatile("fldcw %0" : : "m"(word)); }

uint16_t CurrentControlWord() {
    uint16_t word;
    __asm__ volatile("fnstcw %0" : "=m"(word));
    return word;
}

void InitFPU() { LoadControlWord(kExtensionControlWord); }
