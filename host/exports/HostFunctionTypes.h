// The type of every host function and host control as name##_fn, for host
// programs that look them up by name in a loaded tsxapi.dll.
#pragma once

#include "HostControl.h"
#include "TsxApi.h"

#define TSX_API(tier, result, name, params, args) using name##_fn = result TSXAPI_CC params;
#include "TsxApiList.h"
#define VORNHOST_CONTROL(result, name, params) using name##_fn = result TSXAPI_CC params;
#include "HostControlList.h"
