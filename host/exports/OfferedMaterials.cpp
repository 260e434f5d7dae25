// Material handles and per-face materials.
#include "host/exports/OfferedApi.h"
#include "host/scene/Host.h"

using namespace vornhost;

// With a null pointer the material is made all the same; only its handle is not passed back.
int OfferedApi::tsxMaterialCreate(tsxHandle* material) {
    const tsxHandle made = CurrentHost().CreateMaterial();
    if (material != nullptr) *material = made;
    return 1;
}

void OfferedApi::tsxPolyhInitializeMaterials(tsxHandle polyh) {
    if (Polyhedron* found = CurrentHost().FindPolyhedron(polyh)) found->InitializeMaterials();
}

// Copies the value into the caller's material. Both handles must resolve first, so on 0 the target
// keeps its old value.
int OfferedApi::tsxPolyhGetMaterial(tsxHandle polyh, int index, tsxHandle material) {
    const Polyhedron* found = CurrentHost().FindPolyhedron(polyh);
    Material* target = CurrentHost().FindMaterial(material);
    if (found == nullptr || target == nullptr) return 0;
    *target = found->MaterialAt(index);
    return 1;
}

// The last argument (1 from the extension) selects nothing that this host models.
void OfferedApi::tsxPolyhPaintFace(tsxHandle polyh, int face, tsxHandle material, int) {
    // A face is painted only when both handles resolve; otherwise the call has no effect and,
    // returning void, reports nothing.
    Polyhedron* found = CurrentHost().FindPolyhedron(polyh);
    const Material* paint = CurrentHost().FindMaterial(material);
    if (found != nullptr && paint != nullptr) found->PaintFace(face, *paint);
}
