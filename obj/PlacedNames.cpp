/*
 * Turns each name's source face index into a result face index through a running total.
 */
#include "obj/PlacedNames.h"

std::optional<std::vector<ObjNameStatement>> PlacedNames(const CarriedObj& carried, bool quadDivided,
                                                         std::size_t resultFaces) {
    std::vector<std::size_t> firstFace(carried.cornerCounts.size() + 1, 0);
    for (std::size_t f = 0; f < carried.cornerCounts.size(); ++f) {
        // Corner counts 4 and 3 give 0, 4, 7 when divided, else 0, 1, 2.
        firstFace[f + 1] = firstFace[f] + (quadDivided ? carried.cornerCounts[f] : 1);
    }
    if (firstFace.back() != resultFaces) return std::nullopt;
    std::vector<ObjNameStatement> placed = carried.names;
    for (ObjNameStatement& name : placed) name.firstFace = firstFace[name.firstFace];
    return placed;
}
