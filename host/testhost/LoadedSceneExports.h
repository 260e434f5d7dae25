// The scene exports of a host library loaded at run time, looked up by name.
#pragma once

#include <windows.h>

#include "host/sceneaccess/SceneExports.h"

// Ends the program as HOST_FUNCTION does when one is missing.
vornhost::SceneExports LoadedSceneExports(HMODULE api);
