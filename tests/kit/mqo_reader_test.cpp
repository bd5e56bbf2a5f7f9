// Metasequoia object reader: objects found by name, triangles counter-clockwise, texture
// coordinates flipped, the material filter, flat and smoothed normals, and broken files refused
// with the mesh left empty.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/shape/ifs_texture.h"
#include "kit/shape/index_face_set.h"
#include "kit/shape/mesh.h"

namespace {

// Test cases run as separate processes at the same time: each names its files by its own id.
std::set<std::string>& writtenFiles() {
    // A function-local static is built on first use, so the set exists before any fixture is
    // written, whatever order namespace-scope objects are initialised in.
    static std::set<std::string> files;
    return files;
}
struct RemoveFixtures : testing::Environment {
    // This runs once, after every test in the process, and removes each path recorded by
    // writeFixture.
    void TearDown() override {
        for (const std::string& f : writtenFiles()) std::remove(f.c_str());
    }
};
// The namespace-scope initialiser registers the environment before the tests run. gtest takes
// ownership of the pointer, and the stored value only forces the call.
const testing::Environment* const kRemoveFixtures = testing::AddGlobalTestEnvironment(new RemoveFixtures);

std::string writeFixture(const std::string& name, const std::string& text) {
    // For example, process 4242 writing model.mqo gets TempDir() + "quorvane_mqo_4242_model.mqo".
    // Tests in one process that reuse a name overwrite the same file.
    const std::string path = testing::TempDir() + "quorvane_mqo_" + std::to_string(getpid()) + "_" + name;
    // Binary mode writes the \r\n from withCrlf untranslated. The temporary stream closes at the
    // end of the statement, so the text is flushed before the reader opens the path.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    // The set holds each path once, however often a name is reused.
    writtenFiles().insert(path);
    return path;
}

std::string withCrlf(const std::string& text) {
    std::string out;
    for (char c : text) {
        // A carriage return goes before each line feed: "a\nb\n" becomes "a\r\nb\r\n".
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// Two objects after a decoy whose name starts the same. "body" (flat shading): a square
// v0..v3 in the z = 0 plane and an apex v4; a triangle facing +z (material 0), the square as a
// quad facing -z (material 1), an edge, and a triangle naming neither material nor UVs.
// "plate": a plain quad facing +y.
const char* const kModel = R"(Metasequoia Document
Format Text Ver 1.0

Scene {
	pos 0.0000 0.0000 1500.0000
	dirlights 1 {
		light {
			dir 0.408 0.408 0.816
		}
	}
}
Material 2 {
	"skin" col(1.000 1.000 1.000 1.000) dif(0.800) amb(0.600) emi(0.000) spc(0.000) power(5.00) tex("skin.png")
	"cloth }" col(0.500 0.500 0.500 1.000) dif(0.800) amb(0.600) emi(0.000) spc(0.000) power(5.00)
}
Object "bodyguard" {
	shading 1
	vertex 1 {
		99.0000 99.0000 99.0000
	}
	face 0 {
	}
}
Object "body" {
	depth 0
	folding 0
	scale 1.000000 1.000000 1.000000
	visible 15
	shading 0
	facet 59.5
	color 0.898 0.498 0.698
	vertex 5 {
		0.0000 0.0000 0.0000
		10.0000 0.0000 0.0000
		10.0000 10.0000 0.0000
		0.0000 10.0000 0.0000
		5.1234 5.5000 -7.2500
	}
	vertexattr {
		uid {
			1
			2
		}
	}
	face 4 {
		3 V(0 3 2) M(0) UV(0.00000 1.00000 0.00000 0.00000 1.00000 0.00000) COL(4294967295 4294967295 4294967295)
		4 V(0 1 2 3) M(1) UV(0.00000 0.00000 1.00000 0.00000 1.00000 1.00000 0.00000 1.00000)
		2 V(1 4) M(0)
		3 V(4 1 2)
	}
}
Object "plate" {
	shading 1
	vertex 4 {
		-1.0000 0.0000 -1.0000
		1.0000 0.0000 -1.0000
		1.0000 0.0000 1.0000
		-1.0000 0.0000 1.0000
	}
	face 1 {
		4 V(0 1 2 3)
	}
}
Eof
)";

struct Vec3 {
    double x, y, z;
};
Vec3 position(const fk_MeshData& m, int v) {
    // Positions are stored flat, three floats per vertex, so vertex v starts at index 3v.
    return {m.positions[3 * v], m.positions[3 * v + 1], m.positions[3 * v + 2]};
}
Vec3 normalOf(Vec3 a, Vec3 b, Vec3 c) {
    const Vec3 u{b.x - a.x, b.y - a.y, b.z - a.z}, w{c.x - a.x, c.y - a.y, c.z - a.z};
    // Right-hand cross product of (b - a) × (c - a). For the triangle (2, 3, 0) of "body": u =
    // (-10, 0, 0) and w = (-10, -10, 0), so n = (0, 0, 100), which normalises to +z.
    Vec3 n{u.y * w.z - u.z * w.y, u.z * w.x - u.x * w.z, u.x * w.y - u.y * w.x};
    const double l = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    return {n.x / l, n.y / l, n.z / l};
}
void expectCornerNormal(const fk_MeshData& m, int corner, Vec3 want, const std::string& what) {
    // Corner normals are stored three floats per corner. The 1e-5 tolerance allows for float
    // storage.
    EXPECT_NEAR(m.cornerNormals[3 * corner], want.x, 1e-5) << what << " corner " << corner;
    EXPECT_NEAR(m.cornerNormals[3 * corner + 1], want.y, 1e-5) << what << " corner " << corner;
    EXPECT_NEAR(m.cornerNormals[3 * corner + 2], want.z, 1e-5) << what << " corner " << corner;
}

TEST(MqoReader, ReadsTheNamedObjectCounterClockwiseWithFlippedUVs) {
    // The same fixture is read with both line endings, and every expectation must hold for each.
    for (bool crlf : {false, true}) {
        const std::string what = crlf ? "CRLF lines" : "LF lines";
        const std::string path = writeFixture("model.mqo", crlf ? withCrlf(kModel) : std::string(kModel));
        fk_MeshData mesh;
        ASSERT_TRUE(fk_ReadMQOObject(path.c_str(), "body", -1, true, mesh)) << what;

        // The file's coordinates exactly, every vertex of the object.
        const std::vector<float> positions = {0, 0, 0, 10, 0, 0, 10, 10, 0, 0, 10, 0, 5.1234f, 5.5f, -7.25f};
        // Exact comparison of floats: each parsed coordinate must round to the same float as the
        // literal, and the unused apex v4 is kept too.
        EXPECT_EQ(mesh.positions, positions) << what;

        // Corners reversed; the quad split in two; the edge adds nothing.
        const std::vector<int> triangles = {2, 3, 0, 3, 2, 1, 3, 1, 0, 2, 1, 4};
        // V(0 3 2) reversed is 2, 3, 0. The quad V(0 1 2 3) reversed is 3, 2, 1, 0, split into (3,
        // 2, 1) and (3, 1, 0). The edge V(1 4) adds nothing, and V(4 1 2) becomes 2, 1, 4.
        EXPECT_EQ(mesh.triangles, triangles) << what;
        for (int t = 0; t < mesh.triangleCount(); ++t) {
            const int* v = &mesh.triangles[3 * t];
            // Counter-clockwise corners: the right-hand normal of the corners is the face's normal.
            const Vec3 n = normalOf(position(mesh, v[0]), position(mesh, v[1]), position(mesh, v[2]));
            for (int c = 0; c < 3; ++c) expectCornerNormal(mesh, 3 * t + c, n, what + " flat");
        }
        // Corner 0 is the first corner of the first triangle, and corner 3 the first corner of the
        // quad's first half. For (3, 2, 1), u = (10, 0, 0) and w = (10, -10, 0), so the normal's z
        // is -100.
        expectCornerNormal(mesh, 0, {0, 0, 1}, what + " triangle of material 0 faces +z");
        expectCornerNormal(mesh, 3, {0, 0, -1}, what + " the quad faces -z");

        // v' = 1 - v, following the corners; a face without UV() reads (0, 0).
        const std::vector<float> uvs = {1, 1, 0, 1, 0, 0, 0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1, 0, 1, 0, 1, 0, 1};
        // Worked first triangle: the file's UVs (0, 1), (0, 0), (1, 0) belong to corners 0, 3, 2.
        // Reordered to 2, 3, 0 they are (1, 0), (0, 0), (0, 1), and flipped they are (1, 1), (0,
        // 1), (0, 0). The last triangle has no UV(), so it reads (0, 0), which the flip turns into
        // (0, 1) at each corner.
        EXPECT_EQ(mesh.cornerUVs, uvs) << what;

        fk_MeshData plate;
        // Passing false for the texture coordinates leaves cornerUVs empty. The plate's triangles
        // are reversed and split like the quad of "body".
        ASSERT_TRUE(fk_ReadMQOObject(path.c_str(), "plate", -1, false, plate)) << what;
        EXPECT_EQ(plate.vertexCount(), 4);
        EXPECT_EQ(plate.triangles, (std::vector<int>{3, 2, 1, 3, 1, 0})) << what;
        EXPECT_TRUE(plate.cornerUVs.empty()) << "texture coordinates not asked for";
        // The plate is flat, so its smooth shading still gives +y at all six corners. For (3, 2,
        // 1), u = (2, 0, 0) and w = (2, 0, -2), so the normal's y is 4.
        for (int c = 0; c < 6; ++c) expectCornerNormal(plate, c, {0, 1, 0}, what + " plate");
    }
}

TEST(MqoReader, MaterialIndexChoosesTheFaces) {
    const std::string path = writeFixture("model.mqo", kModel);
    struct Case {
        int material;
        std::vector<int> triangles;
    };
    // Material -1 takes every face. Material 0 takes only the first triangle: its edge adds
    // nothing, and the last triangle, which names no material, is chosen only by -1.
    const Case cases[] = {
        {-1, {2, 3, 0, 3, 2, 1, 3, 1, 0, 2, 1, 4}},
        {0, {2, 3, 0}},
        {1, {3, 2, 1, 3, 1, 0}},
        {7, {}},   // no face of that material: the object still reads, without triangles
    };
    for (const Case& c : cases) {
        fk_MeshData mesh;
        ASSERT_TRUE(fk_ReadMQOObject(path.c_str(), "body", c.material, true, mesh)) << c.material;
        EXPECT_EQ(mesh.triangles, c.triangles) << c.material;
        // Each triangle index stands for one corner: three normal floats and two UV floats per
        // corner.
        EXPECT_EQ(mesh.cornerNormals.size(), c.triangles.size() * 3) << c.material;
        EXPECT_EQ(mesh.cornerUVs.size(), c.triangles.size() * 2) << c.material;
        // The filter drops faces only; every vertex of the object is kept.
        EXPECT_EQ(mesh.vertexCount(), 5) << c.material;
    }
}

// A ridge of two triangles meeting at a right angle along the edge v0-v1: the floor faces +y
// and the wall +x.
std::string ridge(const std::string& shadingLines) {
    // The vertices are v0 (0, 0, 0), v1 (0, 0, 10), v2 (10, 0, 0) and v3 (0, 10, 0). Reversed, V(2
    // 1 0) becomes the floor (0, 1, 2) with normal +y, and V(1 3 0) becomes the wall (0, 3, 1)
    // with normal +x. The two faces meet at 90 degrees.
    return "Metasequoia Document\nFormat Text Ver 1.0\nObject \"ridge\" {\n" + shadingLines +
           "\tvertex 4 {\n\t\t0 0 0\n\t\t0 0 10\n\t\t10 0 0\n\t\t0 10 0\n\t}\n"
           "\tface 2 {\n\t\t3 V(2 1 0)\n\t\t3 V(1 3 0)\n\t}\n}\nEof\n";
}

TEST(MqoReader, NormalsFollowShadingAndFacetAngle) {
    // d is the component of the unit bisector of +x and +y, which the smoothed shared corners
    // expect.
    const double d = std::sqrt(0.5);
    struct Case {
        const char* name;
        std::string shading;
        bool smoothByFile;
        Vec3 floorAtEdge;   // the floor's normal at v0 (shared) ...
        Vec3 floorAway;     // ... and at v2 (its own)
    };
    // Only the case with shading 1 and a facet of 120, above the 90-degree ridge, averages the
    // shared corners to (d, d, 0). A facet of 80 or 59.5 is below 90 degrees, and shading 0 or a
    // false last argument keeps each face flat.
    const Case cases[] = {
        {"flat shading", "\tshading 0\n\tfacet 120\n", true, {0, 1, 0}, {0, 1, 0}},
        {"smooth within the facet angle", "\tshading 1\n\tfacet 120\n", true, {d, d, 0}, {0, 1, 0}},
        {"smooth beyond the facet angle", "\tshading 1\n\tfacet 80\n", true, {0, 1, 0}, {0, 1, 0}},
        {"smooth by default, facet 59.5", "", true, {0, 1, 0}, {0, 1, 0}},
        {"smooth shading not asked for", "\tshading 1\n\tfacet 120\n", false, {0, 1, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        const std::string text = ridge(c.shading);
        fk_MeshData mesh;
        // This parses text already in memory, with its length, and asks for no texture
        // coordinates.
        ASSERT_TRUE(fk_ParseMQOObject(text.data(), text.size(), "ridge", -1, false, mesh, c.smoothByFile)) << c.name;
        // Floor triangle (0, 1, 2): corners 0 (v0) and 2 (v2); wall triangle (0, 3, 1).
        ASSERT_EQ(mesh.triangles, (std::vector<int>{0, 1, 2, 0, 3, 1})) << c.name;
        expectCornerNormal(mesh, 0, c.floorAtEdge, c.name);
        expectCornerNormal(mesh, 2, c.floorAway, c.name);
        // Corner 3 is v0 in the wall triangle, and its expected normal mirrors the floor's with x
        // and y swapped: (d, d, 0) when smoothed, (1, 0, 0) when flat. Corner 4 is v3, which lies
        // on the wall only.
        expectCornerNormal(mesh, 3, {c.floorAtEdge.y, c.floorAtEdge.x, 0}, std::string(c.name) + " wall");
        expectCornerNormal(mesh, 4, {1, 0, 0}, std::string(c.name) + " wall");
    }
}

// A cone of n triangles around its apex, smooth with a facet angle of 1 degree, so that no two
// of its faces smooth together.
std::string cone(int n) {
    // Vertex 0 is the apex at (0, 10, 0), followed by n rim vertices at radius 10 in the y = 0
    // plane.
    std::string text = "Metasequoia Document\nFormat Text Ver 1.0\nObject \"cone\" {\n\tshading 1\n\tfacet 1\n";
    text += "\tvertex " + std::to_string(n + 1) + " {\n\t\t0 10 0\n";
    for (int i = 0; i < n; ++i) {
        const double a = 2 * 3.14159265358979 * i / n;
        // std::to_string writes six decimal places, so the rim coordinates in the text are rounded
        // to 1e-6.
        text += "\t\t" + std::to_string(10 * std::cos(a)) + " 0 " + std::to_string(10 * std::sin(a)) + "\n";
    }
    text += "\t}\n\tface " + std::to_string(n) + " {\n";
    for (int i = 0; i < n; ++i)
        text += "\t\t3 V(0 " + std::to_string(1 + i) + " " + std::to_string(1 + (i + 1) % n) + ")\n";
    return text + "\t}\n}\nEof\n";
}

// Smoothing compares the faces around each vertex pairwise; an apex shared by thousands of
// faces would make that quadratic, so there every corner takes the plain average instead.
TEST(MqoReader, AVertexOfThousandsOfFacesTakesTheirPlainAverage) {
    struct Case {
        int faces;
        bool apexIsAverage;
    };
    // With 8 faces each apex corner keeps its own face's flat normal. With 4600 faces every apex
    // corner must carry the average of all the faces. Around the apex their horizontal parts
    // cancel, leaving plus or minus y.
    for (const Case& c : {Case{8, false}, Case{4600, true}}) {
        const std::string text = cone(c.faces);
        fk_MeshData mesh;
        ASSERT_TRUE(fk_ParseMQOObject(text.data(), text.size(), "cone", -1, false, mesh)) << c.faces;
        ASSERT_EQ(mesh.triangleCount(), c.faces);
        // The apex is the last corner of each reversed triangle.
        for (int t = 0; t < c.faces; t += c.faces / 4) {
            const float* n = &mesh.cornerNormals[3 * (3 * t + 2)];
            const Vec3 flat = normalOf(position(mesh, mesh.triangles[3 * t]), position(mesh, mesh.triangles[3 * t + 1]),
                                       position(mesh, mesh.triangles[3 * t + 2]));
            // The sign comes from the face's own flat normal, so the expected average points to
            // the same side the reversed triangles face.
            const Vec3 want = c.apexIsAverage ? Vec3{0, flat.y > 0 ? 1.0 : -1.0, 0} : flat;
            // A looser 1e-4 tolerance covers the rim coordinates rounded in the text.
            EXPECT_NEAR(n[0], want.x, 1e-4) << c.faces << " faces, triangle " << t;
            EXPECT_NEAR(n[1], want.y, 1e-4) << c.faces << " faces, triangle " << t;
            EXPECT_NEAR(n[2], want.z, 1e-4) << c.faces << " faces, triangle " << t;
        }
    }
}

TEST(MqoReader, ShapesTakeTheMeshOnlyWhenTheObjectReads) {
    const std::string path = writeFixture("model.mqo", kModel);
    fk_IndexFaceSet plain;
    const unsigned long before = plain.getRevision();
    ASSERT_TRUE(plain.loadMQOObject(path, "plate", true, true, false));
    // A successful load must raise the shape's revision counter.
    EXPECT_GT(plain.getRevision(), before);
    EXPECT_EQ(plain.getMesh().triangleCount(), 2);
    EXPECT_TRUE(plain.getMesh().cornerUVs.empty());

    fk_IFSTexture textured;
    ASSERT_TRUE(textured.loadMQOObject(path, "body", -1, true));
    EXPECT_EQ(textured.getMesh().triangleCount(), 4);
    // 24 = 4 triangles × 3 corners × 2 coordinates.
    EXPECT_EQ(textured.getMesh().cornerUVs.size(), 24u);

    // A refused read leaves the shape as it was.
    const unsigned long read = textured.getRevision();
    EXPECT_FALSE(textured.loadMQOObject(path, "nobody", -1, true));
    EXPECT_FALSE(plain.loadMQOObject(path + ".missing", "plate", true, true, false));
    // Unlike fk_ReadMQOObject on a mesh, which empties it on failure (checked below), a refused
    // shape load keeps both the revision and the mesh from the last good read.
    EXPECT_EQ(textured.getRevision(), read);
    EXPECT_EQ(textured.getMesh().triangleCount(), 4);
    EXPECT_EQ(plain.getMesh().triangleCount(), 2);
}

// --- broken files ---

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    // Only the first occurrence is replaced.
    const std::size_t at = text.find(from);
    if (at == std::string::npos) {
        ADD_FAILURE() << "fixture has no " << from;
        // A marker missing from the fixture is reported, and the text comes back unchanged.
        return text;
    }
    return text.replace(at, from.size(), to);
}
std::string cutAt(const std::string& text, const std::string& marker) {
    const std::size_t at = text.find(marker);
    if (at == std::string::npos) ADD_FAILURE() << "fixture has no " << marker;
    // When the marker is missing, at is npos, and substr(0, npos) keeps the whole text.
    return text.substr(0, at);
}

TEST(MqoReader, BrokenFilesAnswerFalseWithAnEmptyMesh) {
    const std::string good = kModel;
    // This prefix occurs once in the fixture, on the first face line of "body", so each broken
    // variant changes that triangle alone.
    const std::string triangle = "3 V(0 3 2) M(0)";
    struct Case {
        const char* name;
        std::string text;
        const char* object;
    };
    // "bodyguard" precedes "body" in the file, so name matching must be whole. For the last text,
    // std::string from a char pointer alone would stop at the leading NUL byte and give an empty
    // string; the explicit length keeps the other bytes. In the case that ends before the object
    // closes, the text before "Object \"plate\"" ends with the object's "}\n", and dropping those
    // two characters leaves "body" open.
    const Case cases[] = {
        {"empty file", "", "body"},
        {"no such object", good, "nobody"},
        {"object names match whole and by case", good, "Body"},
        {"prefix of an object's name", good, "bod"},
        {"vertex count larger than its lines", replaced(good, "vertex 5 {", "vertex 6 {"), "body"},
        {"vertex count smaller than its lines", replaced(good, "vertex 5 {", "vertex 4 {"), "body"},
        {"face count larger than its lines", replaced(good, "face 4 {", "face 5 {"), "body"},
        {"face count smaller than its lines", replaced(good, "face 4 {", "face 3 {"), "body"},
        {"count far beyond the file", replaced(good, "vertex 5 {", "vertex 2000000000 {"), "body"},
        {"count beyond int", replaced(good, "vertex 5 {", "vertex 99999999999 {"), "body"},
        {"negative count", replaced(good, "vertex 5 {", "vertex -5 {"), "body"},
        {"count not a number", replaced(good, "vertex 5 {", "vertex five {"), "body"},
        {"block without its brace", replaced(good, "vertex 5 {", "vertex 5"), "body"},
        {"second vertex block", replaced(good, "\tvertexattr {", "\tvertex 0 {\n\t}\n\tvertexattr {"), "body"},
        {"index out of range", replaced(good, triangle, "3 V(0 3 5) M(0)"), "body"},
        {"edge index out of range", replaced(good, "2 V(1 4)", "2 V(1 5)"), "body"},
        {"negative index", replaced(good, triangle, "3 V(0 -3 2) M(0)"), "body"},
        {"index not a number", replaced(good, triangle, "3 V(0 x 2) M(0)"), "body"},
        {"fewer indices than corners", replaced(good, triangle, "4 V(0 3 2) M(0)"), "body"},
        {"more indices than corners", replaced(good, triangle, "3 V(0 3 2 1) M(0)"), "body"},
        {"face of five corners", replaced(good, triangle, "5 V(0 3 2 1 4) M(0)"), "body"},
        {"face of one corner", replaced(good, triangle, "1 V(0) M(0)"), "body"},
        {"face without corners", replaced(good, triangle, "3 M(0)"), "body"},
        {"corner list not closed", replaced(good, triangle, "3 V(0 3 2 M(0"), "body"},
        {"material not a number", replaced(good, "M(1)", "M(one)"), "body"},
        {"too few texture coordinates",
         replaced(good, "UV(0.00000 1.00000 0.00000 0.00000 1.00000 0.00000)", "UV(0 1 0 0 1)"), "body"},
        {"texture coordinate not a number", replaced(good, "UV(0.00000 1.00000", "UV(0.00000 one"), "body"},
        {"vertex of two coordinates", replaced(good, "10.0000 10.0000 0.0000", "10.0000 10.0000"), "body"},
        {"vertex of four coordinates", replaced(good, "10.0000 10.0000 0.0000", "10.0000 10.0000 0.0000 1.0"), "body"},
        {"coordinate not a number", replaced(good, "5.1234 5.5000", "5.1234 5,5000"), "body"},
        {"coordinate not finite", replaced(good, "5.1234 5.5000", "5.1234 nan"), "body"},
        {"coordinate overflows", replaced(good, "5.1234 5.5000", "5.1234 1e999"), "body"},
        {"shading not a number", replaced(good, "shading 0", "shading flat"), "body"},
        {"object line without its brace", replaced(good, "Object \"body\" {", "Object \"body\""), "body"},
        {"file ends inside the vertex block", cutAt(good, "\t\t0.0000 10.0000 0.0000"), "body"},
        {"file ends inside the face block", cutAt(good, "\t\t3 V(4 1 2)"), "body"},
        {"file ends before the object closes",
         cutAt(good, "Object \"plate\"").substr(0, cutAt(good, "Object \"plate\"").size() - 2), "body"},
        {"bytes that are no text", std::string("\0\xff{\"\n}\x80Object \"body\" {\n\0", 22), "body"},
    };
    for (const Case& c : cases) {
        const std::string path = writeFixture("broken.mqo", c.text);
        fk_MeshData mesh;
        // The mesh starts filled, so a refused read must visibly clear every array rather than
        // merely leave an empty mesh untouched.
        mesh.positions = {1, 2, 3};
        mesh.triangles = {0, 0, 0};
        mesh.cornerNormals = {0, 0, 1, 0, 0, 1, 0, 0, 1};
        mesh.cornerUVs = {0, 0, 0, 0, 0, 0};
        EXPECT_FALSE(fk_ReadMQOObject(path.c_str(), c.object, -1, true, mesh)) << c.name;
        EXPECT_TRUE(mesh.positions.empty() && mesh.triangles.empty() && mesh.cornerNormals.empty() &&
                    mesh.cornerUVs.empty())
            << c.name;
    }
    fk_MeshData mesh;
    mesh.positions = {1, 2, 3};
    // A path to a file that does not exist is refused and still empties the refilled positions.
    EXPECT_FALSE(fk_ReadMQOObject((testing::TempDir() + "no such file.mqo").c_str(), "body", -1, true, mesh));
    EXPECT_TRUE(mesh.positions.empty());
    // TempDir() names a folder, which must be refused like a missing file.
    EXPECT_FALSE(fk_ReadMQOObject(testing::TempDir().c_str(), "body", -1, true, mesh)) << "a folder";
}

}   // namespace
