#include "mesh/DecimalText.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "bridge/Exception.h"

namespace {

// Room for "-1.23456789012345e-4951".
constexpr int kTextSize = 32;

void WriteDecimalText(long double value, char (&text)[kTextSize]) {
    if (std::isnan(value)) {
        std::snprintf(text, kTextSize, "NAN");
    } else if (std::isinf(value)) {
        std::snprintf(text, kTextSize, value < 0 ? "-INF" : "INF");
    } else {
        std::snprintf(text, kTextSize, "%.14Le", value);
    }
}

// strtof rounds the decimal itself to the nearest float, never through a
// double. It would also take INF and NAN, which are no numbers here.
float ParseFloatText(const char* text) {
    const char* digits = text + (*text == '-' || *text == '+' ? 1 : 0);
    char* end = nullptr;
    const float value = std::strtof(text, &end);
    if (!std::isdigit(static_cast<unsigned char>(*digits)) || *end != '\0') {
        throw EConvertError(std::string("'") + text + "' is not a valid floating point value");
    }
    return value;
}

}  // namespace

std::string DecimalText(long double value) {
    char text[kTextSize];
    WriteDecimalText(value, text);
    return text;
}

float FloatViaDecimalTextExact(long double value) {
    char text[kTextSize];
    WriteDecimalText(value, text);
    return ParseFloatText(text);
}
