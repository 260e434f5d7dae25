// Screenshots in test output and on disk.
#pragma once

#include <ostream>
#include <string>

#include "host/drive/Screenshot.h"

namespace drive {
void PrintTo(const Rgb& colour, std::ostream* out);
}  // namespace drive

// Writes the screenshot as FILE_NAME.png into the folder that the
// environment variable VORN_SCREENSHOT_DIR names; nothing without it.
// False when asked for and not written.
bool KeepScreenshot(const drive::Screenshot& shot, const std::string& fileName);
