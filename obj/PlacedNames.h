// The o and g lines of a source at a result's faces. The quad divide turns
// each source face into a run of one quad per corner, and the passes keep the
// faces' order, so a name that stood before source face f stands before the
// first quad of f.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "obj/CarriedObj.h"

// The names placed for a result that is the source's faces (quadDivided
// false) or their quads; none when the result's face count is not that, for
// then the faces have lost their order.
std::optional<std::vector<ObjNameStatement>> PlacedNames(const CarriedObj& carried, bool quadDivided,
                                                         std::size_t resultFaces);
