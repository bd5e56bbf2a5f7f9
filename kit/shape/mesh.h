#pragma once

#include <cstddef>
#include <vector>

// CPU-side triangle mesh shared by the mesh shapes and filled by the Metasequoia reader.
// Corners are counter-clockwise seen from the front. Each triangle corner carries its own
// normal and texture coordinate (flat or smoothed normals, per-face UVs), so the renderer can
// upload the corner arrays as they are.
struct fk_MeshData {
    std::vector<float> positions;       // x, y, z per vertex, the file's coordinates unchanged
    std::vector<int> triangles;         // three vertex indices per triangle
    std::vector<float> cornerNormals;   // x, y, z per triangle corner (3 per triangle)
    std::vector<float> cornerUVs;       // u, v per triangle corner, v already flipped for OpenGL;
                                        // empty when texture coordinates were not asked for

    void clear() {
        positions.clear();
        triangles.clear();
        cornerNormals.clear();
        cornerUVs.clear();
    }
    int vertexCount() const { return static_cast<int>(positions.size() / 3); }
    int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
};

// Reads the object named objectName (the first of that name) from a Metasequoia text model file
// into mesh: faces of 3 or 4 corners (quads split in two), corners reversed to counter-clockwise,
// every vertex index checked; faces of 2 corners are edges and add no triangle. Normals are flat
// per face, or, when smoothByFile is true and the object's shading is smooth, averaged at each
// vertex over the faces within the object's facet angle. A negative materialIndex takes every
// face, otherwise only faces of that material. wantUVs fills cornerUVs (a face without UV()
// gets (0, 0) before the flip). Answers false, with mesh left empty, on a missing file or object,
// a file that is no regular file or is longer than fk_TextFileMaxBytes (kit/data_file.h),
// or on malformed data: a count that disagrees with its block, an index out of range, a number
// that does not read or is not finite, a block that does not close.
bool fk_ReadMQOObject(const char* path, const char* objectName, int materialIndex, bool wantUVs, fk_MeshData& mesh,
                      bool smoothByFile = true);

// The same for Metasequoia text already in memory (any bytes; it need not end in a line feed).
bool fk_ParseMQOObject(const char* text, std::size_t size, const char* objectName, int materialIndex, bool wantUVs,
                       fk_MeshData& mesh, bool smoothByFile = true);
