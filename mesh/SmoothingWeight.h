// The weight of a vertex's own position in a smoothing pass.
#pragma once

// tension (the slider's percentage, 0 to 100) times the extended constant 0.1,
// the product formed in extended precision and held as a 6-byte real. Relies
// on the x87 running with a 64-bit significand (control word 0x133F).
long double SmoothingWeight(int tension);
