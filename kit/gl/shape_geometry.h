#pragma once

#include <vector>

class fk_Shape;

// One corner as the renderer uploads it: position, normal, texture coordinate (t = 0 is the
// picture's top row, since pictures are uploaded top row first).
struct fk_GlVertex {
    float x, y, z;
    float nx, ny, nz;
    float s, t;
};

// How a shape's vertex buffer is laid out: the face triangles first, then the corner points,
// then the edge lines (two vertices per edge).
struct fk_GlLayout {
    int faceVertices = 0;
    int pointVertices = 0;
    int lineVertices = 0;
    int total() const { return faceVertices + pointVertices + lineVertices; }
};

// The layout a shape's buffer has; a pure function of the shape's current geometry, so the
// renderer needs to keep nothing but the buffer itself. Lights and unknown kinds have none.
fk_GlLayout fk_GlLayoutOf(const fk_Shape& shape);

// Fills out with the shape's vertices in its model's own frame, laid out as fk_GlLayoutOf
// says. Face triangles are counter-clockwise seen from outside. A mesh triangle that names a
// vertex outside the mesh becomes a degenerate triangle at the origin (it draws nothing).
void fk_BuildGlGeometry(const fk_Shape& shape, std::vector<fk_GlVertex>& out);
