// Coordinates travel through the subdivision as decimal text of 15 significant
// digits; these give the text and the 32-bit float that parsing it stores.
#pragma once

#include <string>

// 15 significant digits, rounded to nearest with exact decimal ties to even,
// as "%.14Le" writes them ("4.09600024414062e+03"). "INF", "-INF" and "NAN"
// for values that are not finite.
std::string DecimalText(long double value);

// The 32-bit float nearest (ties to even) to the decimal of DecimalText(value),
// by writing and parsing the text. Throws EConvertError when the value is not
// finite, as its text is no number.
float FloatViaDecimalTextExact(long double value);

// The same result as FloatViaDecimalTextExact, writing the text only when the
// 15-digit rounding could move the value across a float rounding boundary.
float FloatViaDecimalText(long double value);

// FloatViaDecimalText((a + b) * 0.5 in extended precision), the subdivision's
// edge midpoint, for finite a and b.
float MidpointViaDecimalText(float a, float b);
