// Version, main window, scene membership, selection, copies and axes.
#include "host/exports/OfferedApi.h"
#include "host/scene/Host.h"

using namespace vornhost;

// Each pointer is optional, so a caller may ask for one of the two numbers alone.
void OfferedApi::tsxGetTsVersionNbrs(short* version, short* revision) {
    if (version != nullptr) *version = CurrentHost().version();
    if (revision != nullptr) *revision = CurrentHost().revision();
}

tsxWindow OfferedApi::tsxGetMainViewHwnd(void) { return CurrentHost().mainWindow(); }

int OfferedApi::tsxSceneAddObject(tsxHandle object, int select) {
    // Any nonzero select counts as true; 0 comes back when the host does not add the object.
    return CurrentHost().AddToScene(object, select != 0) ? 1 : 0;
}

void OfferedApi::tsxSceneDraw(void) { CurrentHost().Draw(); }

// 0 for handles that name no scene object (absent, destroyed, or a material).
int OfferedApi::tsxSobjGetType(tsxHandle object) {
    // Find resolves scene objects of every type, not just polyhedra, so type, axes and name can be
    // asked of cameras, lights and groups too.
    const SceneObject* found = CurrentHost().Find(object);
    return found == nullptr ? 0 : found->typeCode;
}

void OfferedApi::tsxSobjDelete(tsxHandle object) { CurrentHost().Delete(object); }

void OfferedApi::tsxMNodeSetAxesPosition(tsxHandle object, AxesPosition* position) {
    SceneObject* found = CurrentHost().Find(object);
    // The position is copied, so the caller's struct may go away after the call.
    if (found != nullptr && position != nullptr) found->axes = *position;
}

int OfferedApi::tsxGNodeCopy(tsxHandle object, tsxHandle* copy) {
    // A failed copy gives handle 0, which also overwrites what the caller had in copy.
    const tsxHandle made = CurrentHost().Copy(object);
    if (copy != nullptr) *copy = made;
    return made != 0 ? 1 : 0;
}

void OfferedApi::tsxGNodeGetAxesPosition(tsxHandle object, AxesPosition* position) {
    const SceneObject* found = CurrentHost().Find(object);
    // For an unknown handle the caller's position stays unchanged, so it should hold a sensible
    // value beforehand.
    if (found != nullptr && position != nullptr) *position = found->axes;
}

// Valid while the object lives; null for handles that name no object.
const char* OfferedApi::tsxGNodeGetName(tsxHandle object) {
    const SceneObject* found = CurrentHost().Find(object);
    return found == nullptr ? nullptr : found->name.c_str();
}

tsxHandle OfferedApi::tsxGetCurrentSelection(void) { return CurrentHost().selection(); }
