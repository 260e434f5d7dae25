#pragma once

#include "tests/pe/reader/PeImage.h"

#include <string>
#include <vector>

namespace pe {

// Names of the DLLs in the import directory, in directory order, as spelled
// there; none when the image has no import directory.
std::vector<std::string> readImportedDlls(const PeImage& image);

}  // namespace pe
