#include "tools/characters.h"
#include "tools/random.h"

// The floor's pictures. The game draws all 82 of them at the origin and never moves them, while
// the 81 cubes themselves are drawn as plain blocks at their own places. So the picture that the
// 81 cubes share is the one thing that can stay at one place for the whole game: the floor's
// edges over the whole 9 x 9 floor. A dark joint runs along every line where two cubes meet and
// around the floor's outline, lying just above the tops (y 0) and below the shadows' discs
// (0.1), and a stone rim runs around the floor below the tops so that it does not look
// walkable. The joints cover only a thin band at each cube's edges: over a hole left by a lifted
// cube they stay as thin lines along its edges, where its neighbours' edges are, and the hole
// stays open. Every joint is opaque,
// since the 81 copies lie at the same depth and translucent ones would blend 81 times over; and
// the whole picture is one object of few faces (no face that can never be seen), so that the
// copies cost little to draw.
// The red cube's picture is a glowing red ring on the top of cube 0, the player's starting
// cube; it leaves the scene with the first lifted cube.

namespace {

// The floor spans x -202.5 .. 202.5 and z 22.5 .. -382.5; its top face lies at y 0.
constexpr double kWest = -202.5, kEast = 202.5, kSouth = 22.5, kNorth = -382.5;
constexpr double kCube = 45.0;

// Height of the joints above the tops, and their half width on each side of a line where two
// cubes meet (the outline's joints lie wholly on the floor).
constexpr double kJointHeight = 0.05;
constexpr double kJointHalf = 1.4;

// The stone texture: dressed blocks in its rows 16 to 47, the joints' colour in rows 52 to 63.
const UVRect kStone{0, 0.25, 1, 0.75};
const UVRect kJoint{0.45, 0.9, 0.55, 0.97};

// A flat rectangle facing up at height y.
void addFlat(MeshObject& o, double x0, double z0, double x1, double z1, double y, UVRect uv) {
    int a = o.addVertex({x0, y, z0}), b = o.addVertex({x0, y, z1});
    int c = o.addVertex({x1, y, z1}), d = o.addVertex({x1, y, z0});
    o.addQuad(a, b, c, d, 0, uv);
}

// The same facing down, as a box's underside shows the picture.
void addFlatDown(MeshObject& o, double x0, double z0, double x1, double z1, double y, UVRect uv) {
    int a = o.addVertex({x0, y, z1}), b = o.addVertex({x0, y, z0});
    int c = o.addVertex({x1, y, z0}), d = o.addVertex({x1, y, z1});
    o.addQuad(a, b, c, d, 0, uv);
}

}   // namespace

Rig buildFloorRig(bool red) {
    Rig rig;
    rig.joints.push_back(RigJoint{0, {0, 0, 0}});
    MeshObject o;
    if (red) {
        MqoMaterial glow;
        glow.name = "start_marker";
        glow.r = 1.0;
        glow.g = 0.15;
        glow.b = 0.1;
        glow.emissive = 0.8;
        rig.model.materials = {glow};
        o.name = "marker";
        o.addSquareRing({0, 0, 0}, 17.0, 21.0, 0.15, 0);
    } else {
        MqoMaterial stone;
        stone.name = "floor_edges";
        stone.texture = "floorcube.png";
        rig.model.materials = {stone};
        o.name = "edges";
        // The joints: ten lines across x and ten across z, each one strip over the whole floor,
        // centred on a line where cubes meet or lying just inside the outline.
        for (int k = 0; k <= 9; ++k) {
            const double inward = k == 0 ? 1 : k == 9 ? -1 : 0;
            const double x = kWest + kCube * k + inward * kJointHalf;
            const double z = kSouth - kCube * k - inward * kJointHalf;
            addFlat(o, x - kJointHalf, kNorth, x + kJointHalf, kSouth, kJointHeight, kJoint);
            addFlat(o, kWest, z - kJointHalf, kEast, z + kJointHalf, kJointHeight, kJoint);
        }
        // The rim: a block of stone along each side, showing the stone picture once per cube
        // (the picture repeats), so it is never stretched, and a corner block at each corner.
        // The side blocks' ends lie against the corner blocks, which cover them whole, so they
        // are left out. Along the west and east sides the stone's band of rows runs along the
        // side on the top and the bottom: a band cannot repeat, so those faces are one per cube.
        // The undersides stay: the camera follows a falling player below the floor.
        const double w = 5.0, top = -3.0, bottom = -16.0;
        const UVRect along{0, kStone.v0, 9, kStone.v1};
        const UVRect southNorth[6] = {along, along, {}, {}, along, along};
        const UVRect westEast[6] = {along, along, along, along, {}, {}};
        const unsigned lengthwise =
            MeshObject::SideFront | MeshObject::SideBack | MeshObject::SideTop | MeshObject::SideBottom;
        const unsigned across = MeshObject::SideRight | MeshObject::SideLeft;
        o.addBoxSides({kWest, bottom, kSouth}, {kEast, top, kSouth + w}, 0, southNorth, lengthwise);
        o.addBoxSides({kWest, bottom, kNorth - w}, {kEast, top, kNorth}, 0, southNorth, lengthwise);
        o.addBoxSides({kWest - w, bottom, kNorth}, {kWest, top, kSouth}, 0, westEast, across);
        o.addBoxSides({kEast, bottom, kNorth}, {kEast + w, top, kSouth}, 0, westEast, across);
        for (int i = 0; i < 9; ++i) {
            const double z = kNorth + kCube * i;
            for (double x : {kWest - w, kEast}) {
                addFlat(o, x, z, x + w, z + kCube, top, kStone);
                addFlatDown(o, x, z, x + w, z + kCube, bottom, kStone);
            }
        }
        for (double x : {kWest - w, kEast})
            for (double z : {kNorth - w, kSouth}) o.addBox({x, bottom - 2, z}, {x + w, top + 2, z + w}, 0, kStone);
    }
    rig.model.objects.push_back(o);
    rig.joints.push_back(RigJoint{0, {0, 0, 0}});
    return rig;
}

TextureSet floorTextures() {
    TextureSet t;
    // Dressed stone blocks with mortar joints, tiling, and below them a band of the dark green
    // of the joints between the cubes.
    Picture p(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            double n = tileNoise(x / 6.0, y / 6.0, 10, 41);
            int v = 120 + static_cast<int>(60 * n);
            bool joint = (y % 32) < 2 || ((x + (y / 32) * 16) % 32) < 2;
            if (joint) v = 60;
            p.set(x, y, rgba(v, v - 6, v - 14));
        }
    for (int y = 52; y < 64; ++y)
        for (int x = 0; x < 64; ++x) p.set(x, y, rgba(18, 44, 24));
    t["floorcube.png"] = p;
    return t;
}
