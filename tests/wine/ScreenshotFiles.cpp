/*
 * Prints a colour's channels as decimal numbers and saves a captured window as a PNG file.
 */
#include "tests/wine/ScreenshotFiles.h"

#include <cstdlib>

namespace drive {
void PrintTo(const Rgb& colour, std::ostream* out) {
    *out << "RGB(" << int(colour.red) << ", " << int(colour.green) << ", " << int(colour.blue) << ")";
}
}  // namespace drive

bool KeepScreenshot(const drive::Screenshot& shot, const std::string& fileName) {
    const char* folder = std::getenv("VORN_SCREENSHOT_DIR");
    // An unset or empty variable counts as success, so tests may expect true anywhere.
    if (!folder || !*folder) return true;
    return vornimage::WritePng(std::string(folder) + "/" + fileName, shot.image);
}
