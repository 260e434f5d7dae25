/*
 * Lets assimp parse the bytes, then walks its node tree and gathers the placed meshes into one
 * MeshData. SceneToMesh holds the result as it grows: materials are taken in the constructor,
 * AddNode adds meshes with their transforms, and Take hands the mesh over once, leaving the
 * converter spent. The importer owns the scene, so conversion has to finish before it goes out of
 * scope.
 */
#include "formats/AssimpMesh.h"

#include <assimp/material.h>
#include <assimp/scene.h>
#include <assimp/Importer.hpp>

#include <string>
#include <vector>

#include "formats/FormatError.h"
#include "formats/PositionWeld.h"

namespace {

// Bytes in memory have no file name, so assimp is told the format by its usual extension.
const char* HintOf(MeshFormat format) {
    switch (format) {
        case MeshFormat::Ply:
        case MeshFormat::PlyBinary: return "ply";
        case MeshFormat::Stl:
        case MeshFormat::StlBinary: return "stl";
        case MeshFormat::Gltf: return "gltf";
        default: return "glb";
    }
}

bool IsIdentity(const aiMatrix4x4& m) { return m.IsIdentity(); }

class SceneToMesh {
public:
    SceneToMesh(const aiScene& scene, const std::string& name, bool materials)
        : scene_(scene), name_(name), weld_(mesh_.positions) {
        if (materials) TakeMaterials();
    }

    void AddNode(const aiNode& node, const aiMatrix4x4& parent) {
        // The parent's transform goes on the left, so a point is moved by its own node first and
        // by the root last. A mesh that two nodes refer to is added twice.
        const aiMatrix4x4 transform = parent * node.mTransformation;
        for (unsigned i = 0; i < node.mNumMeshes; ++i) AddMesh(*scene_.mMeshes[node.mMeshes[i]], transform);
        for (unsigned i = 0; i < node.mNumChildren; ++i) AddNode(*node.mChildren[i], transform);
    }

    vornhost::MeshData Take() {
        bool anyUvs = false;
        for (unsigned i = 0; i < scene_.mNumMeshes; ++i) anyUvs |= scene_.mMeshes[i]->HasTextureCoords(0);
        // AddMesh adds a zero coordinate for vertices without one, to keep the numbering even; if
        // no mesh had any, those fillers are dropped.
        if (!anyUvs) mesh_.uvs.clear();
        return std::move(mesh_);
    }

private:
    // assimp's glTF reader adds a default material of no name at the end,
    // used or not: it is no material of the file unless a primitive uses it
    // beside the file's own.
    void TakeMaterials() {
        std::vector<bool> used(scene_.mNumMaterials, false);
        for (unsigned i = 0; i < scene_.mNumMeshes; ++i) {
            if (scene_.mMeshes[i]->mMaterialIndex < used.size()) used[scene_.mMeshes[i]->mMaterialIndex] = true;
        }
        std::vector<std::string> names;
        for (unsigned i = 0; i < scene_.mNumMaterials; ++i) {
            aiString name;
            scene_.mMaterials[i]->Get(AI_MATKEY_NAME, name);
            names.emplace_back(name.C_Str());
        }
        // Alone, it stands for a file without materials.
        if (!names.empty() && (names.back().empty() || names.back() == AI_DEFAULT_MATERIAL_NAME) &&
            (!used.back() || names.size() == 1)) {
            // Being the last, it can go without renumbering the others.
            names.pop_back();
        }
        bool anyUsed = false;
        for (std::size_t i = 0; i < names.size(); ++i) anyUsed |= used[i];
        // With the material list left empty, AddMesh gives its faces material 0.
        if (!anyUsed) return;
        // Face materials are 16-bit, 0 to 65535, so a larger number would wrap in AddMesh.
        if (names.size() > 65536) throw FormatError(name_ + ": more materials than a mesh can number");
        for (const std::string& name : names) mesh_.materials.emplace_back().name = name;
    }

    void AddMesh(const aiMesh& source, const aiMatrix4x4& transform) {
        // The identity is not applied because even it can change bits: -0 * 1 + 0 gives +0, and
        // positions are welded by bits.
        const bool moved = !IsIdentity(transform);
        std::vector<std::int32_t> vertices(source.mNumVertices);
        for (unsigned v = 0; v < source.mNumVertices; ++v) {
            aiVector3D p = source.mVertices[v];
            if (moved) p = transform * p;
            vertices[v] = weld_.Add({p.x, p.y, p.z});
        }
        // Coordinates are not welded, so a corner's number is this base plus its index: after a
        // mesh of 4 vertices, index 2 of the next gets 4 + 2 = 6. Positions go through vertices
        // instead, which maps an index to its welded number.
        const auto uvBase = static_cast<std::int32_t>(mesh_.uvs.size());
        for (unsigned v = 0; v < source.mNumVertices; ++v) {
            const aiVector3D uv = source.HasTextureCoords(0) ? source.mTextureCoords[0][v] : aiVector3D();
            mesh_.uvs.push_back({uv.x, uv.y});
        }
        const auto material = static_cast<std::uint16_t>(mesh_.materials.empty() ? 0 : source.mMaterialIndex);
        for (unsigned f = 0; f < source.mNumFaces; ++f) {
            const aiFace& face = source.mFaces[f];
            // Points and lines carry no surface.
            if (face.mNumIndices < 3) continue;
            vornhost::MeshFace& added = mesh_.faces.emplace_back();
            added.material = material;
            for (unsigned c = 0; c < face.mNumIndices; ++c) {
                const unsigned index = face.mIndices[c];
                if (index >= source.mNumVertices)
                    throw FormatError(name_ + ": a face refers to a vertex it does not have");
                added.corners.push_back({vertices[index], uvBase + static_cast<std::int32_t>(index)});
            }
        }
    }

    const aiScene& scene_;
    const std::string& name_;
    vornhost::MeshData mesh_;
    PositionWeld weld_;
};

}  // namespace

vornhost::MeshData ReadThroughAssimp(MeshFormat format, std::string_view bytes, const std::string& path,
                                     const std::string& name) {
    Assimp::Importer importer;
    // No post-processing: no triangulation, no joining or reordering of vertices.
    const aiScene* scene = format == MeshFormat::Gltf && path != "-"
                               ? importer.ReadFile(path, 0)
                               : importer.ReadFileFromMemory(bytes.data(), bytes.size(), 0, HintOf(format));
    // assimp reports a failed read by a null scene and an error string; the string can be empty
    // when just the root node is missing, hence the fallback text.
    if (scene == nullptr || scene->mRootNode == nullptr) {
        std::string reason = importer.GetErrorString();
        if (reason.empty()) reason = "no mesh in it";
        throw FormatError(name + ": not a " + std::string(MeshFormatTitle(format)) +
                          " file that can be read: " + reason);
    }
    const bool gltf = format == MeshFormat::Gltf || format == MeshFormat::Glb;
    SceneToMesh converter(*scene, name, gltf);
    converter.AddNode(*scene->mRootNode, aiMatrix4x4());
    return converter.Take();
}
