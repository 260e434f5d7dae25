#pragma once

#include <string>

namespace ui {

// The title the window layer derives from the host program's file name: no
// folder, cut at the first full stop, every letter after the first in lower
// case ("C:\\Apps\\TRUESPACE.EXE" gives "Truespace").
std::string ApplicationTitleFromPath(const std::string& programPath);

}  // namespace ui
