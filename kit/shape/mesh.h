#pragma once

#include <vector>

// CPU-side triangle mesh shared by the mesh shapes and filled by the Metasequoia reader.
// Corners are counter-clockwise seen from the front. Each triangle corner carries its own
// normal and texture coordinate (flat or smoothed normals, per-face UVs), so the renderer can
// upload the corner arrays as they are.
struct fk_MeshData {
    std::vector<float> positions;   // x, y, z per vertex, the file's coordinates unchanged
    std::vector<int> triangles;     // three vertex indices per triangle
    std::vector<float> cornerNormals;   // x, y, z per triangle corner (3 per triangle)
    std::vector<float> cornerUVs;       // u, v per triangle corner, v already flipped for OpenGL

    void clear() { positions.clear(); triangles.clear(); cornerNormals.clear(); cornerUVs.clear(); }
    int vertexCount() const { return static_cast<int>(positions.size() / 3); }
    int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
};

// Reads the object named objectName from a Metasequoia text model file into mesh: faces of 3 or
// 4 corners (quads split in two), corners reversed to counter-clockwise, every vertex index
// checked, normals flat or smoothed by the object's shading. materialIndex -1 takes every face,
// otherwise only faces of that material. wantUVs reads the faces' texture coordinates.
// Answers false (mesh left empty) on a missing file or object or on malformed data.
bool fk_ReadMQOObject(const char* path, const char* objectName, int materialIndex, bool wantUVs,
                      fk_MeshData& mesh);
