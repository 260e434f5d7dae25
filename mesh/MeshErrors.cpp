/*
 * Words the faults that callers detect and throws each as the exception class for its kind; no
 * condition is tested here, so calling one of these functions always ends in a throw. The two
 * local helpers build the start of the messages about a face, and the rest is appended to the
 * string they return.
 */
#include "mesh/MeshErrors.h"

#include <string>

#include "mesh/DecimalText.h"

namespace {

std::string FaceText(int32_t face) { return "Face " + std::to_string(face); }

// Ends in a colon and a space, so callers append their text directly: face 12, corner 3 gives
// "Face 12, corner 3: ". FaceText ends bare, and its callers add their own separator.
std::string CornerText(int32_t face, int corner) {
    return FaceText(face) + ", corner " + std::to_string(corner) + ": ";
}

}  // namespace

void ThrowMissingFace(int32_t face) { throw ERangeError(FaceText(face) + " has no face record"); }

void ThrowMissingCorners(int32_t face, int cornerCount) {
    throw ERangeError(FaceText(face) + " has " + std::to_string(cornerCount) + " corners but no corner array");
}

void ThrowVertexOutOfRange(int32_t face, int corner, int32_t index, int32_t vertexCount) {
    throw ERangeError(CornerText(face, corner) + "vertex index " + std::to_string(index) +
                      " lies outside the polyhedron's " + std::to_string(vertexCount) + " vertices");
}

void ThrowUVOutOfRange(int32_t face, int corner, int32_t index, int32_t uvCount) {
    throw ERangeError(CornerText(face, corner) + "texture-coordinate index " + std::to_string(index) +
                      " lies outside the polyhedron's " + std::to_string(uvCount) + " texture coordinates");
}

// what and index read as one name: "vertex", 7 and 'y' give "vertex 7 has the y coordinate".
void ThrowCornerNotFinite(int32_t face, int corner, const char* what, int32_t index, char axis, long double value) {
    throw EConvertError(CornerText(face, corner) + what + " " + std::to_string(index) + " has the " + axis +
                        " coordinate " + DecimalText(value) + ", which is not a number");
}

void ThrowCentroidNotFinite(int32_t face, char axis, long double value) {
    throw EConvertError(FaceText(face) + ": the " + axis + " coordinate of the centroid is " + DecimalText(value) +
                        ", which is not a number");
}

// Gives the whole point, because the key is formed from all three coordinates together.
void ThrowKeyOutOfRange(int32_t face, int corner, const char* point, float x, float y, float z) {
    throw EOverflow(CornerText(face, corner) + "the vertex key of " + point + " (" + DecimalText(x) + ", " +
                    DecimalText(y) + ", " + DecimalText(z) + ") is out of range");
}

void ThrowOutOfMemory(const char* what) { throw EOutOfMemory(std::string("Out of memory while building ") + what); }
