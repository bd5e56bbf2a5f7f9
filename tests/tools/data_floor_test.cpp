// The floor of the generated data set drawn through the kit as the game stages it: 81 plain
// blocks at their places and, at the origin, the 81 cube pictures and the red start marker, lit
// by the game's light and seen from straight above. Every cube must stand apart from its
// neighbours on all four sides, whichever colour the landing test gives it, and a lifted cube
// must leave an open hole.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "characters/character_model.h"
#include "kit/scene/light.h"
#include "kit/scene/material.h"
#include "kit/scene/world.h"
#include "kit/shape/block.h"
#include "kit/shape/index_face_set.h"
#include "tests/kit/display_fixtures.h"
#include "tests/tools/data_folder.h"

namespace {

using display_test::Rgba;

constexpr int kCubes = 81;
const double kColumnX[9] = {0, 45, 90, 135, 180, -45, -90, -135, -180};

// The camera hangs 520 above the floor's middle (0, 0, -180) looking straight down, with -z up
// on the screen and +x to the right. The kit's vertical field of view of 45 degrees over the
// window's 450 rows puts a point of the floor's top f = 225 / tan(22.5 degrees) pixels per unit
// of x or z per unit of height away from the window's centre.
constexpr double kHeight = 520;
const double kFocal = 225.0 / std::tan(22.5 * 3.141592653589793 / 180.0);

int screenX(double x) { return static_cast<int>(std::lround(400 + kFocal * x / kHeight - 0.5)); }
int screenY(double z) { return static_cast<int>(std::lround(225 + kFocal * (z + 180) / kHeight - 0.5)); }

double luminance(const Rgba& c) { return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b; }

struct FloorScene {
    // In the game's construction order, so that the scene outlives every model it lists.
    fk_Model lightModel;
    fk_Light light;
    fk_World scene;
    display_test::SceneWindows windows{800, 450, "Floor from above"};
    fk_Block blocks[kCubes];
    fk_Model cubes[kCubes];
    CharacterModel pictures[kCubes];
    CharacterModel marker;
    fk_Model camera;
    bool read = true;

    FloorScene() {
        fk_SetupMaterialPalette();
        lightModel.setShape(&light);
        lightModel.setMaterial(paletteMaterial36);
        lightModel.getMaterial()->setAmbientDiffuse(1, 1, 1);
        lightModel.glFocus(0.5, -1.0, 0.0);
        for (int i = 0; i < kCubes; ++i) {
            blocks[i].setSize(45, 10, 45);
            cubes[i].setShape(&blocks[i]);
            cubes[i].setSmoothShading(true);
            cubes[i].glPlaceAt(kColumnX[i / 9], -5, -45.0 * (i % 9));
            scene.addModel(&cubes[i]);
        }
        for (CharacterModel& p : pictures) {
            read = p.readMQO(dataPath("field/floorcube.mqo")) && read;
            read = p.readFKC(dataPath("field/floorcube.fkc")) && read;
            p.addToScene(&scene);
        }
        read = marker.readMQO(dataPath("field/floorcube_red.mqo")) && read;
        read = marker.readFKC(dataPath("field/floorcube.fkc")) && read;
        marker.addToScene(&scene);
        camera.glPlaceAt(0, kHeight, -180);
        camera.glFocus(0, 0, -180);
        camera.glUpvec(0, 0, -1);
        scene.setCamera(&camera);
        scene.addModel(&lightModel);
        scene.setBlending(true);
        windows.scene.attachScene(&scene);
        windows.show();
    }

    Rgba at(int x, int y) const { return windows.scene.pixel(x, y); }
    // Mean luminance over the middle half of cube i (clear of its edges and of the marker ring).
    double middle(int i) const {
        const double cx = kColumnX[i / 9], cz = -45.0 * (i % 9);
        double sum = 0;
        int n = 0;
        for (int y = screenY(cz - 11); y <= screenY(cz + 11); ++y)
            for (int x = screenX(cx - 11); x <= screenX(cx + 11); ++x, ++n) sum += luminance(at(x, y));
        return sum / n;
    }
    // Darkest luminance on a short cut across the middle of one edge of cube i (side 0 west,
    // 1 east, 2 north, 3 south), from 5 units inside the cube to its edge line.
    double edge(int i, int side) const {
        const double cx = kColumnX[i / 9], cz = -45.0 * (i % 9);
        double darkest = 1e9;
        for (double t = 17.5; t <= 22.5; t += 0.25) {
            double x = cx, z = cz;
            if (side == 0) x -= t;
            if (side == 1) x += t;
            if (side == 2) z -= t;
            if (side == 3) z += t;
            darkest = std::min(darkest, luminance(at(screenX(x), screenY(z))));
        }
        return darkest;
    }
};

// The landing test paints the floor green and the cubes under the player red; before the first
// landing the cubes are orange.
TEST(DataFloor, EveryCubeStandsApartOnAllFourSidesInEveryColourTheGameGivesIt) {
    FloorScene f;
    ASSERT_TRUE(f.read);
    struct Case {
        const char* name;
        const fk_Material* material;
    };
    for (Case c :
         {Case{"green", &paletteMaterial23}, Case{"red", &paletteMaterial14}, Case{"orange", &paletteMaterial20}}) {
        SCOPED_TRACE(c.name);
        for (fk_Model& cube : f.cubes) cube.setMaterial(*c.material);
        ASSERT_TRUE(f.windows.drawFrame());
        for (int i = 0; i < kCubes; ++i) {
            const double middle = f.middle(i);
            EXPECT_GT(middle, 60.0) << "cube " << i << " is lit";
            for (int side = 0; side < 4; ++side) {
                const double contrast = (middle - f.edge(i, side)) / middle;
                EXPECT_GT(contrast, 0.4) << "cube " << i << " side " << side;
            }
        }
    }
}

// A lifted cube's block is no longer drawn, but its picture stays: its hole must stay open (the
// black of the empty scene below shows all over it but for its edges, where the neighbours' side
// faces and edges show) while its neighbours keep their edges.
TEST(DataFloor, ALiftedCubeLeavesAnOpenHole) {
    FloorScene f;
    ASSERT_TRUE(f.read);
    const std::vector<int> lifted = {22, 23, 13};   // a cube with its neighbours to the north and to the west
    for (fk_Model& cube : f.cubes) cube.setMaterial(paletteMaterial23);
    for (int i : lifted) f.cubes[i].setDrawFlags(0);
    ASSERT_TRUE(f.windows.drawFrame());
    for (int i : lifted) {
        const double cx = kColumnX[i / 9], cz = -45.0 * (i % 9);
        int open = 0, all = 0;
        for (int y = screenY(cz - 18); y <= screenY(cz + 18); ++y)
            for (int x = screenX(cx - 18); x <= screenX(cx + 18); ++x, ++all)
                open += luminance(f.at(x, y)) < 10 ? 1 : 0;
        EXPECT_GE(open, all * 98 / 100) << "cube " << i;
    }
    for (int i : lifted) f.cubes[i].setDrawFlags(DrawFaces);
    // Cube 14 lies beside the holes of cubes 13 and 23 and keeps all four edges.
    for (int side = 0; side < 4; ++side) EXPECT_GT((f.middle(14) - f.edge(14, side)) / f.middle(14), 0.4) << side;
}

// The floor's outline: x -202.5 .. 202.5, z 22.5 .. -382.5; the rim, 5 wide, runs around it
// from y -16 to -3.
constexpr double kWest = -202.5, kEast = 202.5, kSouth = 22.5, kNorth = -382.5, kRimWidth = 5.0;

// Where a point shows in the window for a camera at eye looking at target with a vertical up:
// the kit's perspective (45 degrees vertical over 450 rows, 800 x 450).
struct Projection {
    fk_Vector eye, s, u, f;
    Projection(fk_Vector from, fk_Vector target) : eye(from), f(target - from) {
        f.normalize();
        s = f.cross(fk_Vector(0, 1, 0));
        s.normalize();
        u = s.cross(f);
    }
    void at(const fk_Vector& p, int& x, int& y) const {
        const fk_Vector d = p - eye;
        const double depth = d.dot(f);
        x = static_cast<int>(std::lround(400 + kFocal * d.dot(s) / depth - 0.5));
        y = static_cast<int>(std::lround(225 - kFocal * d.dot(u) / depth - 0.5));
    }
};

// The picture that 81 cubes show at one place is one object of few faces: no face that can
// never be seen, and the rim as long blocks rather than one block per cube.
TEST(DataFloor, ThePictureOfTheFloorsEdgesIsOneObjectOfFewFaces) {
    FloorScene f;
    ASSERT_TRUE(f.read);
    const CharacterModel& picture = f.pictures[0];
    ASSERT_EQ(picture.shapes.size(), 1u);
    const auto* mesh = dynamic_cast<const fk_IndexFaceSet*>(picture.shapes[0]);
    ASSERT_NE(mesh, nullptr);
    const size_t triangles = mesh->getMesh().triangles.size() / 3;
    EXPECT_GT(triangles, 40u) << "the joints alone are twenty strips of two triangles";
    EXPECT_LE(triangles, 200u);
}

// Seen from beside the floor, a stone rim runs along the whole of each side below the cubes'
// tops, and nothing of the floor shows below it.
TEST(DataFloor, AStoneRimRunsAlongEverySideBelowTheTops) {
    FloorScene f;
    ASSERT_TRUE(f.read);
    struct Case {
        const char* name;
        fk_Vector outward;   // the side's outward normal
        double face;         // the rim's outer face along that normal: x for west/east, z for south/north
    };
    const Case cases[] = {
        {"south", {0, 0, 1}, kSouth + kRimWidth},
        {"north", {0, 0, -1}, kNorth - kRimWidth},
        {"west", {-1, 0, 0}, kWest - kRimWidth},
        {"east", {1, 0, 0}, kEast + kRimWidth},
    };
    const fk_Vector centre(0, -9.5, -180);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fk_Vector eye = centre + c.outward * 700.0;
        const Projection view(eye, centre);
        f.camera.glPlaceAt(eye);
        f.camera.glFocus(centre);
        f.camera.glUpvec(0, 1, 0);
        ASSERT_TRUE(f.windows.drawFrame());
        const bool alongX = c.outward.x == 0;
        // Each cube's middle and the place where two cubes meet, on the rim's outer face.
        for (int k = 1; k < 18; ++k) {
            const double along = (alongX ? kWest : kNorth) + 22.5 * k;
            auto point = [&](double y) { return alongX ? fk_Vector(along, y, c.face) : fk_Vector(c.face, y, along); };
            int x = 0, y = 0;
            view.at(point(-12.0), x, y);   // clear of the mortar line along the rim's middle
            const Rgba stone = f.at(x, y);
            EXPECT_GT(luminance(stone), 40.0) << "rim at " << along;
            EXPECT_GT(stone.r, stone.b) << "stone, not a cube's green, at " << along;
            view.at(point(-24.0), x, y);
            EXPECT_LT(luminance(f.at(x, y)), 10.0) << "below the rim at " << along;
        }
    }
}

}   // namespace
