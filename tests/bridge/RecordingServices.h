// Native stand-ins for the platform services: message boxes are recorded,
// the decimal separator is chosen by the test.
#pragma once

#include <string>
#include <vector>

namespace recording {
extern std::vector<std::string> messages;
extern std::vector<std::string>* events;  // shared journal, when set
extern char decimalSeparator;
void Reset();
}  // namespace recording
