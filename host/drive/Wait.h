// Waiting for another process to get somewhere: poll a condition every 10 ms.
#pragma once

#include <functional>

namespace drive {

// True as soon as `condition` holds; false when `timeoutMs` passed first.
// The condition is tried once more at the deadline.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs);

}  // namespace drive
