// Processor faults as errors of the general error type, so that an entry
// reports them like any other error.
#pragma once

#if defined(_WIN32)

#include <memory>

#include "bridge/Exception.h"
#include "tsxapi/SehGuard.h"

std::unique_ptr<Exception> ExceptionFromFault(const SehFault& fault);

#endif
