// The host functions that this host offers. Exports.cpp exports every function of
// TsxApiList.h and forwards those declared here; each must be declared once, with
// exactly the list's signature (an overload would hide it from the export).
#pragma once

#include "tsxapi/TsxApi.h"

// Has only static functions, so it serves as a scope for the names and needs no object; the state
// lies in the current host and its allocator. Where a handle is looked up and not found, the
// function gives 0 or null, or does nothing if it returns void.
struct OfferedApi {
    // Version and windows
    static void tsxGetTsVersionNbrs(short* version, short* revision);
    static tsxWindow tsxGetMainViewHwnd(void);

    // Memory
    static void* tsxMalloc(int size);
    // Count and size go on as two size_t values, so their product is not formed in int, where
    // 65536 times 65536 would overflow.
    static void* tsxCalloc(int count, int size);
    // A negative size gives null before the block is touched, so the caller still owns the old
    // block.
    static void* tsxRealloc(void* block, int size);
    static void tsxFree(void* block);
    static FaceRecord* tsxFaceAlloc(void);

    // Scene and objects
    static int tsxSceneAddObject(tsxHandle object, int select);
    static void tsxSceneDraw(void);
    static int tsxSobjGetType(tsxHandle object);
    static void tsxSobjDelete(tsxHandle object);
    static void tsxMNodeSetAxesPosition(tsxHandle object, AxesPosition* position);
    // Writes 0 to copy when no copy was made, unless copy is null.
    static int tsxGNodeCopy(tsxHandle object, tsxHandle* copy);
    static void tsxGNodeGetAxesPosition(tsxHandle object, AxesPosition* position);
    static const char* tsxGNodeGetName(tsxHandle object);
    static tsxHandle tsxGetCurrentSelection(void);

    // Polyhedra
    static int tsxPolyhCreate(tsxHandle* polyh);
    static void tsxPolyhClear(tsxHandle polyh);
    static void tsxPolyhMarkGeomChange(tsxHandle polyh);
    static void tsxPolyhMarkTopologyChange(tsxHandle polyh);
    static void tsxPolyhMarkMaterialChange(tsxHandle polyh);
    static int tsxPolyhGetNbrVxs(tsxHandle polyh);
    static Vec3f* tsxPolyhGetVxArray(tsxHandle polyh);
    static void tsxPolyhGetVxTxmx(tsxHandle polyh, VertexTransform* transform);
    // A result of 1 says that the handle named a polyhedron; it does not report on the count or
    // the array.
    static int tsxPolyhSetVxs(tsxHandle polyh, int count, Vec3f* vertices);
    static void tsxPolyhSetVxTxmx(tsxHandle polyh, VertexTransform* transform);
    static int tsxPolyhGetNbrFaces(tsxHandle polyh);
    static FaceRecord** tsxPolyhGetFaceptrArray(tsxHandle polyh);
    static int tsxPolyhSetFaces(tsxHandle polyh, int count, FaceRecord** faces);
    static int tsxPolyhComputeFaceAdjacency(tsxHandle polyh);
    static int tsxPolyhGetNbrUV(tsxHandle polyh);
    static UV2f* tsxPolyhGetUVArray(tsxHandle polyh);
    static int tsxPolyhSetUVArray(tsxHandle polyh, int count, UV2f* uvs);

    // Materials
    static int tsxMaterialCreate(tsxHandle* material);
    static void tsxPolyhInitializeMaterials(tsxHandle polyh);
    // Writes into a material that already exists, so the caller makes one with tsxMaterialCreate
    // first.
    static int tsxPolyhGetMaterial(tsxHandle polyh, int index, tsxHandle material);
    static void tsxPolyhPaintFace(tsxHandle polyh, int face, tsxHandle material, int flag);
};
