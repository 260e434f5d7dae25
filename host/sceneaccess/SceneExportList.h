// The exports of the host library that a host program's scene access calls:
// SCENE_EXPORT(name) for each host function or host control. Include it after
// defining SCENE_EXPORT; it undefines SCENE_EXPORT at the end.

// Listing the scene.
SCENE_EXPORT(vornhostObjectCount)
SCENE_EXPORT(vornhostObjectAt)
SCENE_EXPORT(tsxGetCurrentSelection)
SCENE_EXPORT(tsxSobjGetType)
SCENE_EXPORT(tsxGNodeGetName)
// Reading a polyhedron.
SCENE_EXPORT(tsxPolyhGetNbrVxs)
SCENE_EXPORT(tsxPolyhGetVxArray)
SCENE_EXPORT(tsxPolyhGetNbrUV)
SCENE_EXPORT(tsxPolyhGetUVArray)
SCENE_EXPORT(tsxPolyhGetNbrFaces)
SCENE_EXPORT(tsxPolyhGetFaceptrArray)
SCENE_EXPORT(vornhostMaterialCount)
SCENE_EXPORT(vornhostGetMaterial)
SCENE_EXPORT(tsxPolyhGetVxTxmx)
SCENE_EXPORT(tsxGNodeGetAxesPosition)
// Adding one.
SCENE_EXPORT(vornhostCreatePolyhedron)
SCENE_EXPORT(tsxPolyhSetVxTxmx)
SCENE_EXPORT(tsxMNodeSetAxesPosition)
SCENE_EXPORT(tsxSceneAddObject)

#undef SCENE_EXPORT
