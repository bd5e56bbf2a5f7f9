#include "tools/characters.h"
#include "tools/random.h"

// The floor's pictures. The game draws all 82 of them at the origin and never moves them, while
// the 81 cubes themselves are drawn as blocks at their own places. So the picture that the 81
// cubes share is the one thing that can stay at one place for the whole game: a stone rim
// around the 9 x 9 floor, below the cubes' top faces so that it does not look walkable. The red
// cube's picture is a glowing red ring on the top of cube 0, the player's starting cube; it
// leaves the scene with the first lifted cube.

namespace {

// The floor spans x -202.5 .. 202.5 and z 22.5 .. -382.5; its top face lies at y 0.
constexpr double kWest = -202.5, kEast = 202.5, kSouth = 22.5, kNorth = -382.5;

}  // namespace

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
        stone.name = "rim_stone";
        stone.texture = "floorcube.png";
        rig.model.materials = {stone};
        o.name = "rim";
        const double w = 5.0, top = -3.0, bottom = -16.0;
        // One block of stone per cube along each side, so the picture is never stretched, and
        // a corner block at each corner.
        UVRect side{0, 0.25, 1, 0.75};
        for (int i = 0; i < 9; ++i) {
            double a = kWest + 45.0 * i, z = kNorth + 45.0 * i;
            o.addBox({a, bottom, kSouth}, {a + 45.0, top, kSouth + w}, 0, side);
            o.addBox({a, bottom, kNorth - w}, {a + 45.0, top, kNorth}, 0, side);
            o.addBox({kWest - w, bottom, z}, {kWest, top, z + 45.0}, 0, side);
            o.addBox({kEast, bottom, z}, {kEast + w, top, z + 45.0}, 0, side);
        }
        for (double x : {kWest - w, kEast})
            for (double z : {kNorth - w, kSouth}) o.addBox({x, bottom - 2, z}, {x + w, top + 2, z + w}, 0);
    }
    rig.model.objects.push_back(o);
    rig.joints.push_back(RigJoint{0, {0, 0, 0}});
    return rig;
}

TextureSet floorTextures() {
    TextureSet t;
    // Dressed stone blocks with mortar joints, tiling.
    Picture p(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            double n = tileNoise(x / 6.0, y / 6.0, 10, 41);
            int v = 120 + static_cast<int>(60 * n);
            bool joint = (y % 32) < 2 || ((x + (y / 32) * 16) % 32) < 2;
            if (joint) v = 60;
            p.set(x, y, rgba(v, v - 6, v - 14));
        }
    t["floorcube.png"] = p;
    return t;
}

