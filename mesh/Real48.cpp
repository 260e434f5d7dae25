/*
 * Keeps the overflow error and the step size of the 6-byte real out of line.
 */
#include "mesh/Real48.h"

#include "bridge/Exception.h"

void ThrowReal48Overflow() { throw EOverflow("Floating point overflow"); }

long double Real48Resolution(long double real48Value) {
    if (real48Value == 0.0L) return PowerOfTwo(-128);
    const int exponent = SplitExtended(real48Value).biasedExponent - kExtendedBias;
    // 1.0 has exponent 0, so its step is 2^-39.
    return PowerOfTwo(exponent - 39);
}
