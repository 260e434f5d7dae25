// A surface material as this host keeps it: enough to tell materials apart and
// to carry an imported material's name through the extension.
#pragma once

#include <string>

#include "tsxapi/TsxApi.h"

namespace vornhost {

struct Material {
    std::string name = "Default";
    tsxColor color{204, 204, 204, 255};

    friend bool operator==(const Material& a, const Material& b) {
        return a.name == b.name && a.color.red == b.color.red && a.color.green == b.color.green &&
               a.color.blue == b.color.blue && a.color.alpha == b.color.alpha;
    }
};

// What a new material handle holds and what a polyhedron reports for a material
// number outside its table.
inline const Material& DefaultMaterial() {
    static const Material material;
    return material;
}

}  // namespace vornhost
