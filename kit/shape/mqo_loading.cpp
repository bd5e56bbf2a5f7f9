// The mesh shapes' Metasequoia readers: a shape changes only when its object reads whole.

#include "kit/shape/ifs_texture.h"
#include "kit/shape/index_face_set.h"

// Triangles are the only faces a mesh holds, so quads are always split; the flag is accepted
// for the callers that pass it.
bool fk_IndexFaceSet::loadMQOObject(const char* path, const char* objectName, bool smoothByFile, bool /*splitQuads*/,
                                    bool wantUVs) {
    fk_MeshData mesh;
    if (!fk_ReadMQOObject(path, objectName, -1, wantUVs, mesh, smoothByFile)) return false;
    setMesh(std::move(mesh));
    return true;
}

bool fk_IFSTexture::loadMQOObject(const char* path, const char* objectName, int materialIndex, bool wantUVs) {
    fk_MeshData mesh;
    if (!fk_ReadMQOObject(path, objectName, materialIndex, wantUVs, mesh)) return false;
    setMesh(std::move(mesh));
    return true;
}
