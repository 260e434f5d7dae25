// Ownership of GDI objects (fonts, bitmaps) that a control creates.
#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

namespace controls {

struct GdiObjectDeleter {
    void operator()(void* object) const { DeleteObject(static_cast<HGDIOBJ>(object)); }
};

template <class Handle>
using GdiHandle = std::unique_ptr<std::remove_pointer_t<Handle>, GdiObjectDeleter>;

}  // namespace controls
