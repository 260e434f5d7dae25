/*
 * Defines the platform services so that they write to and read from globals the tests can inspect;
 * these outlast a test, so a fixture calls Reset before it relies on them.
 */
#include "tests/bridge/RecordingServices.h"

#include "bridge/PluginServices.h"
#include "tests/bridge/FakeHostModules.h"

namespace recording {
std::vector<std::string> messages;
std::vector<std::string>* events = nullptr;
char decimalSeparator = '.';

void Reset() {
    messages.clear();
    events = nullptr;
    decimalSeparator = '.';
}
}  // namespace recording

void ShowPluginMessage(const std::string& text) { recording::messages.push_back(text); }

char UserDecimalSeparator() { return recording::decimalSeparator; }

void DetachApplicationWindow() {
    if (recording::events) recording::events->push_back("detach application window");
}

tsx::HostModules& tsx::PlatformHostModules() {
    // Created on the first call and kept until the program ends.
    static FakeHostModules unused;
    return unused;
}
