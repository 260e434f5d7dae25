// The kinds of scene object this host models and the type codes that
// tsxSobjGetType reports for them. Only the low byte tells the kind.
#pragma once

#include <optional>

#include "tsxapi/TsxApi.h"

namespace vornhost {

enum class ObjectKind {
    Polyhedron,
    Camera,
    Light,
    Group,
};

inline constexpr int kTypeCamera = 202;
inline constexpr int kTypeLight = 203;
inline constexpr int kTypeGroup = 204;
// A polyhedron that carries host-side extras; it is stored and behaves as a
// polyhedron, so callers that test only the low byte must accept it.
inline constexpr int kTypePolyhedronVariant = 0x100 | tsxTypePolyhedron;

// Every code with 201 in its low byte is a polyhedron; the others are exact.
// None for codes this host does not model.
inline std::optional<ObjectKind> KindOfTypeCode(int typeCode) {
    if ((typeCode & 0xFF) == tsxTypePolyhedron) return ObjectKind::Polyhedron;
    switch (typeCode) {
        case kTypeCamera: return ObjectKind::Camera;
        case kTypeLight: return ObjectKind::Light;
        case kTypeGroup: return ObjectKind::Group;
        default: return std::nullopt;
    }
}

}  // namespace vornhost
