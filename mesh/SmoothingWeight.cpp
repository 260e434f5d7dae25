/*
 * Scales tension by a tenth and rounds to Real48: 50 gives 5.
 */
#include "mesh/SmoothingWeight.h"

#include "mesh/Real48.h"

long double SmoothingWeight(int tension) {
    const long double product = static_cast<long double>(tension) * 0.1L;
    return RoundToReal48(product);
}
