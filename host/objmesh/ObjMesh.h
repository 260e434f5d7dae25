// The one conversion between an OBJ document and the host's mesh values, for
// the host programs and the command. Coordinates keep their bits, faces and
// material numbers stay as they are.
#pragma once

#include <string>
#include <vector>

#include "host/scene/MeshData.h"
#include "obj/ObjDocument.h"

class WorkerPool;

namespace vornhost {

// Each material name becomes a material of the host's default colour; the
// name, transform and axes are those of a new MeshData.
MeshData MeshFromObj(const ObjDocument& document);

// The arrays and material names; colours, name, transform and axes have no
// OBJ form and are left behind. With workers, the arrays are copied in
// parallel.
ObjDocument ObjFromMesh(const MeshData& mesh, std::vector<std::string> materialLibraries = {},
                        WorkerPool* workers = nullptr);

}  // namespace vornhost
