// The host library's exports that the scene access calls, as one table: a
// program linked with tsxapi.dll fills it from its imports, one that loads the
// library at run time by name, tests from the in-process host.
#pragma once

#include "host/exports/HostFunctionTypes.h"

namespace vornhost {

struct SceneExports {
#define SCENE_EXPORT(name) name##_fn* name;
#include "host/sceneaccess/SceneExportList.h"
};

}  // namespace vornhost
