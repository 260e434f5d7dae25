/*
 * Fills the export table by looking up each listed name in the loaded library at run time.
 */
#include "host/testhost/LoadedSceneExports.h"

#include "host/testhost/HostLibrary.h"

vornhost::SceneExports LoadedSceneExports(HMODULE api) {
    vornhost::SceneExports exports{};
#define SCENE_EXPORT(name) exports.name = HOST_FUNCTION(api, name);
#include "host/sceneaccess/SceneExportList.h"
    return exports;
}
