// Vertex data the renderer uploads for each kind of shape (no display needed).

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "kit/gl/shape_geometry.h"
#include "kit/shape/block.h"
#include "kit/shape/index_face_set.h"
#include "kit/shape/prism.h"
#include "kit/shape/rect_texture.h"

namespace {

struct V3 {
    double x, y, z;
};
V3 at(const fk_GlVertex& v) { return {v.x, v.y, v.z}; }
V3 normalOf(const fk_GlVertex& v) { return {v.nx, v.ny, v.nz}; }
V3 minus(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

fk_MeshData quadMesh() {
    fk_MeshData m;
    m.positions = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
    m.triangles = {0, 1, 2, 0, 2, 3};
    m.cornerUVs = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
    return m;
}

// Every closed convex shape: the buffer holds exactly its layout, and each face triangle winds
// counter-clockwise about its normal, which points away from the shape's centre.
TEST(DisplayGeometry, FacesWindOutwardAndFillTheLayout) {
    struct Case {
        std::string name;
        std::shared_ptr<fk_Shape> shape;
        V3 centre;
    };
    const Case cases[] = {
        {"box", std::make_shared<fk_Block>(2.0, 4.0, 6.0), {0, 0, 0}},
        {"prism", std::make_shared<fk_Prism>(5, 2.0, 2.0, 3.0), {0, 0, -1.5}},
        {"twenty-sided disc", std::make_shared<fk_Prism>(20, 20.0, 20.0, 0.1), {0, 0, -0.05}},
        {"tapering prism", std::make_shared<fk_Prism>(6, 3.0, 1.0, 2.0), {0, 0, -1.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<fk_GlVertex> v;
        fk_BuildGlGeometry(*c.shape, v);
        const fk_GlLayout layout = fk_GlLayoutOf(*c.shape);
        ASSERT_EQ(static_cast<int>(v.size()), layout.total());
        ASSERT_EQ(layout.faceVertices % 3, 0);
        ASSERT_GT(layout.faceVertices, 0);
        for (int i = 0; i < layout.faceVertices; i += 3) {
            const V3 a = at(v[i]), b = at(v[i + 1]), cc = at(v[i + 2]);
            const V3 winding = cross(minus(b, a), minus(cc, a));
            const V3 n = normalOf(v[i]);
            const V3 middle{(a.x + b.x + cc.x) / 3, (a.y + b.y + cc.y) / 3, (a.z + b.z + cc.z) / 3};
            EXPECT_GT(dot(winding, n), 0.0) << "triangle " << i / 3;
            EXPECT_GT(dot(n, minus(middle, c.centre)), 0.0) << "triangle " << i / 3;
            EXPECT_NEAR(dot(n, n), 1.0, 1e-5);
        }
    }
}

TEST(DisplayGeometry, BlockIsCentredWithItsEdgesAndCorners) {
    fk_Block block(2.0, 4.0, 6.0);
    std::vector<fk_GlVertex> v;
    fk_BuildGlGeometry(block, v);
    const fk_GlLayout layout = fk_GlLayoutOf(block);
    ASSERT_EQ(layout.pointVertices, 8);
    ASSERT_EQ(layout.lineVertices, 24);
    const double half[3] = {1.0, 2.0, 3.0};
    for (const fk_GlVertex& p : v) {
        EXPECT_DOUBLE_EQ(std::fabs(p.x), half[0]);
        EXPECT_DOUBLE_EQ(std::fabs(p.y), half[1]);
        EXPECT_DOUBLE_EQ(std::fabs(p.z), half[2]);
    }
    // Each edge runs along one axis for that axis's full length: four along each.
    int along[3] = {0, 0, 0};
    for (int i = layout.faceVertices + layout.pointVertices; i < layout.total(); i += 2) {
        const V3 d = minus(at(v[i + 1]), at(v[i]));
        const double len[3] = {std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)};
        for (int axis = 0; axis < 3; ++axis)
            if (len[axis] > 0) {
                EXPECT_DOUBLE_EQ(len[axis], 2 * half[axis]);
                ++along[axis];
            }
    }
    EXPECT_EQ(along[0], 4);
    EXPECT_EQ(along[1], 4);
    EXPECT_EQ(along[2], 4);
}

// The prism runs from its model's origin along the model's direction (-z): the base cap at
// z = 0 with the base radius, the end cap height ahead with the end radius.
TEST(DisplayGeometry, PrismRunsFromTheOriginAlongTheDirection) {
    fk_Prism prism(8, 3.0, 1.5, 2.0);
    std::vector<fk_GlVertex> v;
    fk_BuildGlGeometry(prism, v);
    const fk_GlLayout layout = fk_GlLayoutOf(prism);
    ASSERT_EQ(layout.pointVertices, 16);
    int base = 0, end = 0;
    for (int i = layout.faceVertices; i < layout.faceVertices + layout.pointVertices; ++i) {
        const double r = std::hypot(v[i].x, v[i].y);
        if (std::fabs(v[i].z) < 1e-6) {
            EXPECT_NEAR(r, 3.0, 1e-5);
            ++base;
        } else {
            EXPECT_NEAR(v[i].z, -2.0, 1e-6);
            EXPECT_NEAR(r, 1.5, 1e-5);
            ++end;
        }
    }
    EXPECT_EQ(base, 8);
    EXPECT_EQ(end, 8);
}

// Seen from +z the picture's top-left (s, t) = (0, 0) is at the rectangle's top-left corner.
TEST(DisplayGeometry, RectTextureFacesPlusZWithThePictureUpright) {
    fk_RectTexture rect;
    rect.setRectSize(4.0, 2.0);
    std::vector<fk_GlVertex> v;
    fk_BuildGlGeometry(rect, v);
    ASSERT_EQ(fk_GlLayoutOf(rect).faceVertices, 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(v[i].z, 0.0f);
        EXPECT_FLOAT_EQ(v[i].nz, 1.0f);
        EXPECT_FLOAT_EQ(v[i].x, v[i].s * 4.0f - 2.0f) << "s grows to the right";
        EXPECT_FLOAT_EQ(v[i].y, 1.0f - v[i].t * 2.0f) << "t grows downward";
    }
    const V3 winding = cross(minus(at(v[1]), at(v[0])), minus(at(v[2]), at(v[0])));
    EXPECT_GT(winding.z, 0.0) << "counter-clockwise seen from +z";
}

// Mesh texture coordinates count v from the picture's bottom; the buffer's t from its top.
TEST(DisplayGeometry, MeshCornersCarryTheirCoordinatesAndFlatNormalsWhenNoneAreGiven) {
    fk_IndexFaceSet mesh;
    mesh.setMesh(quadMesh());
    std::vector<fk_GlVertex> v;
    fk_BuildGlGeometry(mesh, v);
    const fk_GlLayout layout = fk_GlLayoutOf(mesh);
    ASSERT_EQ(layout.faceVertices, 6);
    ASSERT_EQ(layout.pointVertices, 4);
    ASSERT_EQ(layout.lineVertices, 12);
    const fk_MeshData data = quadMesh();
    for (int c = 0; c < 6; ++c) {
        const int index = data.triangles[c];
        EXPECT_FLOAT_EQ(v[c].x, data.positions[index * 3]);
        EXPECT_FLOAT_EQ(v[c].y, data.positions[index * 3 + 1]);
        EXPECT_FLOAT_EQ(v[c].s, data.cornerUVs[c * 2]);
        EXPECT_FLOAT_EQ(v[c].t, 1.0f - data.cornerUVs[c * 2 + 1]);
        EXPECT_FLOAT_EQ(v[c].nz, 1.0f) << "flat normal of a face counter-clockwise from +z";
    }
}

// A triangle naming a vertex outside the mesh turns into nothing instead of a wild read.
TEST(DisplayGeometry, MeshTriangleWithBadIndexBecomesDegenerate) {
    struct Case {
        std::vector<int> triangles;
    };
    const Case cases[] = {{{0, 1, 3}}, {{0, -1, 2}}, {{2, 1, 1000000}}};
    for (const Case& c : cases) {
        fk_MeshData data;
        data.positions = {5, 5, 5, 6, 5, 5, 5, 6, 5};
        data.triangles = c.triangles;
        data.cornerNormals = {0, 0, 1, 0, 0, 1};   // too short: ignored
        fk_IndexFaceSet mesh;
        mesh.setMesh(data);
        std::vector<fk_GlVertex> v;
        fk_BuildGlGeometry(mesh, v);
        const fk_GlLayout layout = fk_GlLayoutOf(mesh);
        ASSERT_EQ(static_cast<int>(v.size()), layout.total());
        for (int i = 0; i < layout.faceVertices; ++i) {
            EXPECT_FLOAT_EQ(v[i].x, 0.0f);
            EXPECT_FLOAT_EQ(v[i].y, 0.0f);
            EXPECT_FLOAT_EQ(v[i].z, 0.0f);
        }
        for (int i = layout.faceVertices + layout.pointVertices; i < layout.total(); ++i)
            EXPECT_FLOAT_EQ(v[i].x, 0.0f) << "edges of the bad triangle collapse too";
    }
}

}   // namespace
