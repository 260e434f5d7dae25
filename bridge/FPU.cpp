/*
 * Sets the calling thread's x87 control word through fldcw.
 */
#include "bridge/FPU.h"

void LoadControlWord(uint16_t word) { __asm__ volatile("fldcw %0" : : "m"(word)); }

void InitFPU() { LoadControlWord(kExtensionControlWord); }
