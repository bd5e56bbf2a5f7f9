/*
 * Turns a shape into one flat list of GL vertices, each holding a position, a normal and picture
 * coordinates. The list has three runs in order: the triangles of the faces, one vertex per corner
 * point, then two vertices per edge line. fk_GlLayoutOf counts the three runs from the shape
 * alone. fk_BuildGlGeometry reserves their total and calls the builder for the shape's kind, so
 * each builder must emit exactly the counts its layout case names, even for a mesh triangle it
 * cannot use. Faces turn counter-clockwise seen from outside, and line vertices carry a fixed +z
 * normal.
 */
#include "kit/gl/shape_geometry.h"

#include <cmath>

#include "kit/shape/block.h"
#include "kit/shape/index_face_set.h"
#include "kit/shape/prism.h"
#include "kit/shape/rect_texture.h"

namespace {

struct Point3 {
    float x, y, z;
};

Point3 sub(const Point3& a, const Point3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Point3 cross(const Point3& a, const Point3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// Unit length, or the fallback when the vector is too short to have a direction.
Point3 unitOr(const Point3& v, const Point3& fallback) {
    float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A degenerate triangle lands here: two equal points give a zero cross product. So does the
    // corner of a box with zero size.
    if (len < 1e-12f) return fallback;
    return {v.x / len, v.y / len, v.z / len};
}

void put(std::vector<fk_GlVertex>& out, const Point3& p, const Point3& n, float s = 0.0f, float t = 0.0f) {
    out.push_back({p.x, p.y, p.z, n.x, n.y, n.z, s, t});
}

// Two triangles of a quad whose corners run counter-clockwise seen from outside; the picture
// spans it with its top along the edge from corner 3 to corner 2.
void putQuad(std::vector<fk_GlVertex>& out, const Point3 (&c)[4], const Point3& n) {
    // Corner 0 gets (0,1), the bottom-left of the picture, and corner 2 gets (1,0), the top-right.
    // The triangles 0-1-2 and 0-2-3 keep the quad's counter-clockwise turn.
    const float s[4] = {0.0f, 1.0f, 1.0f, 0.0f};
    const float t[4] = {1.0f, 1.0f, 0.0f, 0.0f};
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i : order) put(out, c[i], n, s[i], t[i]);
}

void putLine(std::vector<fk_GlVertex>& out, const Point3& a, const Point3& b) {
    const Point3 none{0.0f, 0.0f, 1.0f};
    put(out, a, none);
    put(out, b, none);
}

// --- box ---

void buildBlock(const fk_Block& block, std::vector<fk_GlVertex>& out) {
    // These are half sizes, so the box is centred on the origin: a size of 4 along x puts its
    // faces at x = -2 and x = 2.
    const float x = static_cast<float>(block.getSize(0) / 2.0);
    const float y = static_cast<float>(block.getSize(1) / 2.0);
    const float z = static_cast<float>(block.getSize(2) / 2.0);
    struct Face {
        Point3 corners[4];
        Point3 normal;
    };
    // Each face lists its corners counter-clockwise from outside along with its axis normal,
    // giving 6 × 6 = 36 face vertices.
    const Face faces[6] = {
        {{{-x, -y, z}, {x, -y, z}, {x, y, z}, {-x, y, z}}, {0, 0, 1}},
        {{{x, -y, -z}, {-x, -y, -z}, {-x, y, -z}, {x, y, -z}}, {0, 0, -1}},
        {{{x, -y, z}, {x, -y, -z}, {x, y, -z}, {x, y, z}}, {1, 0, 0}},
        {{{-x, -y, -z}, {-x, -y, z}, {-x, y, z}, {-x, y, -z}}, {-1, 0, 0}},
        {{{-x, y, z}, {x, y, z}, {x, y, -z}, {-x, y, -z}}, {0, 1, 0}},
        {{{-x, -y, -z}, {x, -y, -z}, {x, -y, z}, {-x, -y, z}}, {0, -1, 0}},
    };
    for (const Face& f : faces) putQuad(out, f.corners, f.normal);

    // Each bit of the index picks a half along one axis: corner 5 (bits 1 and 4) is {+x, -y, +z}.
    // The edge loop below takes four corners per bit, giving 12 edges and 24 line vertices.
    const Point3 corners[8] = {{-x, -y, -z}, {x, -y, -z}, {-x, y, -z}, {x, y, -z},
                               {-x, -y, z},  {x, -y, z},  {-x, y, z},  {x, y, z}};
    // The point normal runs from the centre out through the corner. A zero-size box uses +z
    // instead.
    for (const Point3& c : corners) put(out, c, unitOr(c, {0, 0, 1}));
    // Corner i and i ^ bit differ along one axis: bit 1 = x, 2 = y, 4 = z.
    for (int bit = 1; bit <= 4; bit <<= 1)
        for (int i = 0; i < 8; ++i)
            if (!(i & bit)) putLine(out, corners[i], corners[i | bit]);
}

// --- prism ---

void buildPrism(const fk_Prism& prism, std::vector<fk_GlVertex>& out) {
    const int n = prism.getSideCount();
    const float pi2 = 6.28318530717958647692f;
    const float rb = static_cast<float>(prism.getBaseRadius());
    const float re = static_cast<float>(prism.getEndRadius());
    const float h = static_cast<float>(prism.getHeight());
    auto ring = [&](int i, float r, float z) {
        // i % n lets i = n wrap back to point 0, which closes the ring: with n = 6, i = 6 gives
        // angle 0.
        float a = pi2 * static_cast<float>(i % n) / static_cast<float>(n);
        return Point3{r * std::cos(a), r * std::sin(a), z};
    };
    // The base cap at the origin faces back (+z); the end cap lies height ahead (-z).
    const Point3 back{0, 0, 1}, ahead{0, 0, -1};
    // This fans out from point 0 into n-2 triangles, four for a hexagon. The order 0, i, i+1 turns
    // counter-clockwise seen from +z.
    for (int i = 1; i + 1 < n; ++i) {
        put(out, ring(0, rb, 0), back);
        put(out, ring(i, rb, 0), back);
        put(out, ring(i + 1, rb, 0), back);
    }
    for (int i = 1; i + 1 < n; ++i) {
        // The order is swapped here so that the end cap turns counter-clockwise seen from -z.
        put(out, ring(0, re, -h), ahead);
        put(out, ring(i + 1, re, -h), ahead);
        put(out, ring(i, re, -h), ahead);
    }
    for (int i = 0; i < n; ++i) {
        const Point3 a = ring(i, rb, 0), b = ring(i + 1, rb, 0);
        const Point3 c = ring(i + 1, re, -h), d = ring(i, re, -h);
        float mid = pi2 * (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
        // (d-a) × (b-a) points outward. With n = 4 and both radii r: a = (r,0,0), b = (0,r,0), d =
        // (r,0,-h) give (hr, hr, 0). A zero base radius makes b-a zero, so the side falls back to
        // the radial direction at its middle angle.
        const Point3 normal = unitOr(cross(sub(d, a), sub(b, a)), {std::cos(mid), std::sin(mid), 0});
        const Point3 tri[6] = {a, d, c, a, c, b};
        for (const Point3& p : tri) put(out, p, normal);
    }
    // The points are the n base points, then the n end points: 2n in all.
    for (int i = 0; i < n; ++i) put(out, ring(i, rb, 0), back);
    for (int i = 0; i < n; ++i) put(out, ring(i, re, -h), ahead);
    // Each side adds a base edge, an end edge and a side edge. That makes 3n lines, or the 6n line
    // vertices the layout counts.
    for (int i = 0; i < n; ++i) {
        putLine(out, ring(i, rb, 0), ring(i + 1, rb, 0));
        putLine(out, ring(i, re, -h), ring(i + 1, re, -h));
        putLine(out, ring(i, rb, 0), ring(i, re, -h));
    }
}

// --- meshes ---

void buildMesh(const fk_MeshData& mesh, std::vector<fk_GlVertex>& out) {
    const int vertexCount = mesh.vertexCount();
    const int triangleCount = mesh.triangleCount();
    // Corner normals need 3 floats per corner, 9 per triangle. A shorter array is ignored entirely
    // and every corner takes its face normal.
    const bool hasNormals = mesh.cornerNormals.size() >= static_cast<size_t>(triangleCount) * 9;
    // UVs need 6 floats per triangle. Without them every corner gets s = 0 and t = 1.
    const bool hasUVs = mesh.cornerUVs.size() >= static_cast<size_t>(triangleCount) * 6;
    auto position = [&](int index) {
        const float* p = &mesh.positions[static_cast<size_t>(index) * 3];
        return Point3{p[0], p[1], p[2]};
    };
    auto valid = [&](int t) {
        for (int k = 0; k < 3; ++k) {
            int index = mesh.triangles[static_cast<size_t>(t) * 3 + k];
            if (index < 0 || index >= vertexCount) return false;
        }
        return true;
    };
    const Point3 origin{0, 0, 0}, front{0, 0, 1};

    for (int t = 0; t < triangleCount; ++t) {
        if (!valid(t)) {
            // A triangle with an index outside 0..vertexCount-1 still emits three vertices, as a
            // zero-area triangle at the origin. This keeps the face run at three vertices per
            // triangle, as fk_GlLayoutOf counted.
            for (int k = 0; k < 3; ++k) put(out, origin, front);
            continue;
        }
        Point3 p[3];
        for (int k = 0; k < 3; ++k) p[k] = position(mesh.triangles[static_cast<size_t>(t) * 3 + k]);
        // The flat normal follows the winding p0, p1, p2. A degenerate triangle gets +z.
        const Point3 flat = unitOr(cross(sub(p[1], p[0]), sub(p[2], p[0])), front);
        for (int k = 0; k < 3; ++k) {
            const size_t corner = static_cast<size_t>(t) * 3 + k;
            Point3 n = flat;
            if (hasNormals) {
                const float* cn = &mesh.cornerNormals[corner * 3];
                // A zero-length corner normal falls back to the flat one.
                n = unitOr({cn[0], cn[1], cn[2]}, flat);
            }
            float s = 0.0f, v = 0.0f;
            if (hasUVs) {
                s = mesh.cornerUVs[corner * 2];
                v = mesh.cornerUVs[corner * 2 + 1];
            }
            // The mesh's v counts from the picture's bottom; t counts from its top row.
            put(out, p[k], n, s, 1.0f - v);
        }
    }
    // One point is emitted per mesh vertex, whether or not any triangle uses it.
    for (int i = 0; i < vertexCount; ++i) put(out, position(i), front);
    for (int t = 0; t < triangleCount; ++t) {
        if (!valid(t)) {
            // Three zero-length lines keep the line run at six vertices per triangle.
            for (int k = 0; k < 3; ++k) putLine(out, origin, origin);
            continue;
        }
        // Edge k joins corner k to corner (k+1) % 3. An edge shared by two triangles is emitted
        // once for each of them.
        for (int k = 0; k < 3; ++k)
            putLine(out, position(mesh.triangles[static_cast<size_t>(t) * 3 + k]),
                    position(mesh.triangles[static_cast<size_t>(t) * 3 + (k + 1) % 3]));
    }
}

// --- textured rectangle ---

void buildRect(const fk_RectTexture& rect, std::vector<fk_GlVertex>& out) {
    // These are half sizes, so the rectangle is centred on the origin in the z = 0 plane.
    const float w = static_cast<float>(rect.getWidth() / 2.0);
    const float h = static_cast<float>(rect.getHeight() / 2.0);
    // Seen from +z, x runs to the right and y up: the picture's left edge at -x, its top at +y.
    const Point3 corners[4] = {{-w, -h, 0}, {w, -h, 0}, {w, h, 0}, {-w, h, 0}};
    // The quad gives 6 face vertices, then come 4 points and 4 edges (8 line vertices), matching
    // the layout {6, 4, 8}.
    putQuad(out, corners, {0, 0, 1});
    for (const Point3& c : corners) put(out, c, {0, 0, 1});
    for (int i = 0; i < 4; ++i) putLine(out, corners[i], corners[(i + 1) % 4]);
}

}   // namespace

// The braces hold face vertices, point vertices and line vertices, in that order. A hexagonal
// prism gives 2·4·3 + 36 = 60, 12 and 36. A light, or a prism with fewer than three sides, leaves
// the layout as it was constructed.
fk_GlLayout fk_GlLayoutOf(const fk_Shape& shape) {
    fk_GlLayout layout;
    switch (shape.getKind()) {
    case fk_ShapeKind::Block: layout = {36, 8, 24}; break;
    case fk_ShapeKind::Prism: {
        const int n = static_cast<const fk_Prism&>(shape).getSideCount();
        if (n >= 3) layout = {2 * (n - 2) * 3 + 6 * n, 2 * n, 6 * n};
        break;
    }
    case fk_ShapeKind::IndexFaceSet:
    case fk_ShapeKind::IFSTexture: {
        const fk_MeshData& mesh = static_cast<const fk_IndexFaceSet&>(shape).getMesh();
        // The counts include invalid triangles, which buildMesh pads to the same size.
        layout = {3 * mesh.triangleCount(), mesh.vertexCount(), 6 * mesh.triangleCount()};
        break;
    }
    case fk_ShapeKind::RectTexture: layout = {6, 4, 8}; break;
    case fk_ShapeKind::Light: break;
    }
    return layout;
}

// out is cleared first, so a reused vector never keeps an earlier shape's vertices. The reserve
// then fits the exact total the builders emit.
void fk_BuildGlGeometry(const fk_Shape& shape, std::vector<fk_GlVertex>& out) {
    out.clear();
    const fk_GlLayout layout = fk_GlLayoutOf(shape);
    // When the layout counts nothing, the function returns with out left empty.
    if (layout.total() == 0) return;
    out.reserve(static_cast<size_t>(layout.total()));
    switch (shape.getKind()) {
    case fk_ShapeKind::Block: buildBlock(static_cast<const fk_Block&>(shape), out); break;
    case fk_ShapeKind::Prism: buildPrism(static_cast<const fk_Prism&>(shape), out); break;
    case fk_ShapeKind::IndexFaceSet:
    case fk_ShapeKind::IFSTexture: buildMesh(static_cast<const fk_IndexFaceSet&>(shape).getMesh(), out); break;
    case fk_ShapeKind::RectTexture: buildRect(static_cast<const fk_RectTexture&>(shape), out); break;
    case fk_ShapeKind::Light: break;
    }
}
