/*
 * Checks option texts with std::from_chars, which ignores the locale and skips no leading spaces,
 * and turns a checked weld text into its rule. The validators accept by returning an empty string
 * and refuse by returning the message; they leave the text itself unchanged.
 */
#include "cli/OptionChecks.h"

#include <charconv>
#include <cmath>

#include "parallel/WorkerPool.h"

// No fractions, exponents or hexadecimal.
CLI::Validator IntegerIn(int min, int max, const std::string& range) {
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            int value = 0;
            const char* const last = text.data() + text.size();
            const auto [end, error] = std::from_chars(text.data(), last, value);
            // Parsing stops at the first character that does not fit, so "12x" yields 12 and is
            // refused only because end is not last. Empty and overflowing texts set error.
            if (error != std::errc() || end != last || value < min || value > max) {
                return "must be an integer " + range + ", not '" + text + "'";
            }
            return {};
        },
        "");
}

CLI::Validator WeldRuleText() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            if (text == "key" || text == "exact") return {};
            long double distance = 0;
            const char* const last = text.data() + text.size();
            const auto [end, error] = std::from_chars(text.data(), last, distance);
            // from_chars also accepts "inf" and "nan", hence the test for a finite value.
            if (error == std::errc() && end == last && std::isfinite(distance) && distance >= 0) return {};
            return "must be key, exact or a distance of 0 or more, not '" + text + "'";
        },
        "");
}

WeldRule WeldRuleOf(const std::string& text) {
    if (text == "key") return WeldRule::Key();
    if (text == "exact") return WeldRule::Exact();
    long double distance = 0;
    // The result is not checked here; the text has already passed WeldRuleText.
    std::from_chars(text.data(), text.data() + text.size(), distance);
    return WeldRule::Within(distance);
}

int DefaultThreadCount() { return sizeof(void*) < 8 ? 1 : WorkerPool::MachineThreads(); }
