// Processor faults as errors of the general error type, so that an entry
// reports them like any other error.
#pragma once

#if defined(_WIN32)

#include <memory>

#include "Exception.h"
#include "SehGuard.h"

std::unique_ptr<Exception> ExceptionFromFault(const SehFault& fault);

#endif
