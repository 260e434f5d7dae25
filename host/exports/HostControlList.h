// The controls that a host program uses to drive and inspect this host, exported
// by tsxapi.dll beside the host API: VORNHOST_CONTROL(result, name, (parameters)).
// Include it after defining VORNHOST_CONTROL; it undefines VORNHOST_CONTROL at the end.
// Types are those of HostControl.h.

// What tsxGetTsVersionNbrs reports from now on (320 and 0 at start and after a reset).
VORNHOST_CONTROL(void, vornhostSetVersion, (short version, short revision))
// What tsxGetMainViewHwnd reports from now on (none at start and after a reset).
VORNHOST_CONTROL(void, vornhostSetMainWindow, (tsxWindow window))
// Destroys every object and material, clears the redraw count and callback,
// restores version and window, stops every fault and failure. Handles are not
// reused afterwards.
VORNHOST_CONTROL(void, vornhostReset, (void))

// Scene members, in the order they entered the scene.
VORNHOST_CONTROL(int, vornhostObjectCount, (void))
// The member at that position; 0 outside 0 .. count - 1.
VORNHOST_CONTROL(tsxHandle, vornhostObjectAt, (int index))
// Makes a scene member the current selection, as a click in the host would;
// 0 clears it. Returns 0 for objects outside the scene.
VORNHOST_CONTROL(int, vornhostSelect, (tsxHandle object))

// How often tsxSceneDraw ran since start or the last reset.
VORNHOST_CONTROL(int, vornhostRedrawCount, (void))
// Called with context on every tsxSceneDraw; null removes it.
VORNHOST_CONTROL(void, vornhostSetRedrawCallback, (vornhostRedrawCallback callback, void* context))

// A new empty object of a modelled type code (vornhostType*), outside the scene;
// 0 for other codes. Add it with tsxSceneAddObject.
VORNHOST_CONTROL(tsxHandle, vornhostCreateObject, (int typeCode))
// A new polyhedron with a copy of the mesh, outside the scene; 0 when the mesh is
// malformed (a type code that is not a polyhedron, negative counts, missing arrays).
VORNHOST_CONTROL(tsxHandle, vornhostCreatePolyhedron, (const vornhostMesh* mesh))
// The size of a polyhedron's material table; 0 for other handles.
VORNHOST_CONTROL(int, vornhostMaterialCount, (tsxHandle polyh))
// Copies material number index of the polyhedron, its name cut to 63 characters;
// returns 0 (and leaves material alone) outside the table.
VORNHOST_CONTROL(int, vornhostGetMaterial, (tsxHandle polyh, int index, vornhostMaterial* material))

// Host memory blocks handed out and not yet freed: arrays, faces, corner arrays.
VORNHOST_CONTROL(int, vornhostLiveBlockCount, (void))

// From now on every call of that host function faults with an access violation
// inside the host; null or an empty name stops it. Reset also stops it.
VORNHOST_CONTROL(void, vornhostFaultIn, (const char* functionName))

// Failures by count, as a host out of memory gives them. Allocation number nth of
// the host's allocator from now on (1: the next) gives null; with fromThenOn
// nonzero so does every later one. 0 or less stops it; reset also stops it.
VORNHOST_CONTROL(void, vornhostFailAllocation, (int nth, int fromThenOn))
// Likewise call number nth of the named host function returns its zero result and
// does nothing; null, an empty name or an nth of 0 or less stops it.
VORNHOST_CONTROL(void, vornhostFailCall, (const char* functionName, int nth, int fromThenOn))
// Allocations and calls failed on purpose since either was last armed.
VORNHOST_CONTROL(int, vornhostInjectedFailures, (void))

#undef VORNHOST_CONTROL
