// The host API contract: its handle and window types, its calling convention, and
// (through TsxApiList.h) every function with its signature. Both the host and its
// extensions include this; neither depends on the other's code.
#pragma once

#include <cstdint>

#include "tsxapi/TsxRecords.h"

// Scene objects (polyhedra, copies, materials) are opaque 32-bit handles; 0 is none.
using tsxHandle = uint32_t;

// A native window handle of the host (HWND on Windows).
using tsxWindow = void*;

#if defined(_WIN32)
#define TSXAPI_CC __cdecl
#else
#define TSXAPI_CC
#endif

// Object type codes as tsxSobjGetType reports them; the low byte tells the kind.
enum : int {
    tsxTypePolyhedron = 201,
};

// 8 bits a channel, as the host's material and light editors store colours.
struct tsxColor {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
    uint8_t alpha;  // unused by lights; kept so the record stays 4 bytes
};

// Axis-aligned, in world coordinates; an empty box has min above max.
struct tsxBBox {
    Vec3f min;
    Vec3f max;
};

// Row-major 3x4 affine transform: m[row][3] is the translation. Unlike
// VertexTransform, extensions may read and build these.
struct tsxMatrix {
    float m[3][4];
};

// An orientation as three unit axes in world coordinates.
struct tsxAxes {
    Vec3f x;
    Vec3f y;
    Vec3f z;
};

// A pick ray through a pixel of the active view, in world coordinates.
struct tsxRay {
    Vec3f origin;
    Vec3f direction;  // unit length
};

// Lighting coefficients of a material, each 0 to 1.
struct tsxSurfaceProps {
    float ambient;
    float diffuse;
    float specular;
    float roughness;
    float transparency;
};

// Placement of an image map on a material; bumps use amplitude, textures ignore it.
struct tsxTextureProps {
    UV2f offset;
    UV2f repeat;
    float amplitude;
    int32_t flags;
};

// Parameters of a procedural texture: its kind picks which fields it reads.
struct tsxProcTexture {
    int32_t kind;
    tsxColor colors[3];
    Vec3f scale;
    float params[4];
};

// Shape of the animation curve at a key frame, each -1 to 1 (ease 0 to 1).
struct tsxSplineParams {
    float tension;
    float continuity;
    float bias;
    float easeIn;
    float easeOut;
};

// Notifications (selection or active time changed); they run on the host's UI thread.
using tsxCallback = void(TSXAPI_CC*)(void);

// A modal mouse tool: it gets every mouse event in the active view until removed
// and returns nonzero to keep the host from handling the event itself.
using tsxMouseToolCallback = int(TSXAPI_CC*)(int event, int x, int y, int keys);

static_assert(sizeof(tsxColor) == 4 && sizeof(tsxBBox) == 24 && sizeof(tsxMatrix) == 48);
static_assert(sizeof(tsxAxes) == 36 && sizeof(tsxRay) == 24 && sizeof(tsxSurfaceProps) == 20);
static_assert(sizeof(tsxTextureProps) == 24 && sizeof(tsxProcTexture) == 44);
static_assert(sizeof(tsxSplineParams) == 20);

// How many functions each tier binds, counted from the list. The list holds
// the tiers in binding order: all of tier 1, then 2, then 3.
namespace tsx_api_tiers {
constexpr int kTierOfEntry[] = {
#define TSX_API(tier, result, name, params, args) tier,
#include "tsxapi/TsxApiList.h"
};

constexpr int Size(int tier) {
    int count = 0;
    for (const int entryTier : kTierOfEntry) count += entryTier == tier;
    return count;
}

constexpr bool InBindingOrder() {
    for (unsigned i = 1; i < sizeof kTierOfEntry / sizeof kTierOfEntry[0]; ++i) {
        if (kTierOfEntry[i] < kTierOfEntry[i - 1]) return false;
    }
    return true;
}
}  // namespace tsx_api_tiers

static_assert(tsx_api_tiers::InBindingOrder());
// The three tiers that every host of this API offers: versions 3.0, 3.1 and 3.2.
static_assert(tsx_api_tiers::Size(1) == 214 && tsx_api_tiers::Size(2) == 72 && tsx_api_tiers::Size(3) == 25);
