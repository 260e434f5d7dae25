/*
 * Fills the export table with addresses bound at link time, one assignment per entry of the shared
 * list.
 */
#include "host/sceneaccess/LinkedSceneExports.h"

#include "host/exports/HostControl.h"
#include "host/exports/HostExports.h"

namespace vornhost {

SceneExports LinkedSceneExports() {
    SceneExports exports{};
#define SCENE_EXPORT(name) exports.name = &::name;
#include "host/sceneaccess/SceneExportList.h"
    return exports;
}

}  // namespace vornhost
