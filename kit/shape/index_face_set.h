#pragma once

#include <string>
#include <utility>

#include "kit/shape/mesh.h"
#include "kit/shape/shape.h"

// Plain mesh read from one object of a Metasequoia model file.
class fk_IndexFaceSet : public fk_Shape {
public:
    fk_IndexFaceSet() : fk_Shape(fk_ShapeKind::IndexFaceSet) {}

    // The game passes (path, name, true, true, false): the first flag asks for the object's own
    // normals by its shading, the third for texture coordinates. The second is accepted for the
    // game's call shape: the mesh always holds triangles, quads split in two. False when the file
    // or the object cannot be read.
    bool loadMQOObject(const char* path, const char* objectName, bool smoothByFile = true, bool splitQuads = true,
                       bool wantUVs = false);
    bool loadMQOObject(const std::string& path, const std::string& objectName, bool smoothByFile = true,
                       bool splitQuads = true, bool wantUVs = false) {
        return loadMQOObject(path.c_str(), objectName.c_str(), smoothByFile, splitQuads, wantUVs);
    }

    const fk_MeshData& getMesh() const { return mesh_; }
    void setMesh(fk_MeshData mesh) {
        mesh_ = std::move(mesh);
        touch();
    }

protected:
    explicit fk_IndexFaceSet(fk_ShapeKind kind) : fk_Shape(kind) {}
    fk_MeshData mesh_;
};
