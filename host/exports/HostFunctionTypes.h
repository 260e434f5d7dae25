// The type of every host function and host control as name##_fn, for host
// programs that look them up by name in a loaded tsxapi.dll.
#pragma once

#include "host/exports/HostControl.h"
#include "tsxapi/TsxApi.h"

#define TSX_API(tier, result, name, params, args) using name##_fn = result TSXAPI_CC params;
#include "tsxapi/TsxApiList.h"
#define VORNHOST_CONTROL(result, name, params) using name##_fn = result TSXAPI_CC params;
#include "host/exports/HostControlList.h"
