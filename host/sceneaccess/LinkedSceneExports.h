// The scene exports of the host that the program is linked with: tsxapi.dll
// through its import library, or the in-process host in tests.
#pragma once

#include "host/sceneaccess/SceneExports.h"

namespace vornhost {

SceneExports LinkedSceneExports();

}  // namespace vornhost
