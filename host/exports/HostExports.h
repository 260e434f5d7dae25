// Every host function of TsxApiList.h as this host exports it (extern "C", the
// host's calling convention), and a lookup by name for code that binds the API
// in-process instead of loading tsxapi.dll.
#pragma once

#include "tsxapi/TsxApi.h"

#define TSX_API(tier, result, name, params, args) extern "C" result TSXAPI_CC name params;
#include "tsxapi/TsxApiList.h"

namespace vornhost {

// The address of the exported host function of that exact name; null for
// names outside the list.
void* FindHostExport(const char* name);

}  // namespace vornhost
