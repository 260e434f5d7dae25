/*
 * Copies from a document what a result needs besides its mesh; corner counts per face are gathered
 * only when there are names to place, and stay empty otherwise.
 */
#include "obj/CarriedObj.h"

CarriedObj CarriedFrom(const ObjDocument& source, const std::string& sourcePath) {
    CarriedObj carried;
    carried.sourcePath = sourcePath;
    carried.materialLibraries = source.materialLibraries;
    carried.leadingDefaultMaterial = source.leadingDefaultMaterial;
    carried.textureCoordinates = !source.uvs.empty();
    carried.names = source.names;
    if (!carried.names.empty()) {
        carried.cornerCounts.reserve(source.faces.size());
        for (const ObjFace& face : source.faces) carried.cornerCounts.push_back(face.corners.size());
    }
    return carried;
}
