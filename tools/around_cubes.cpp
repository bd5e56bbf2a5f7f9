#include "tools/characters.h"
#include "tools/random.h"

// The picture of a circling cube. The game places its root on the cube's block, which is
// 8 units on a side, so the crystal is a little larger and hides the block's faces.

Rig buildAroundCubeRig() {
    Rig rig;
    MqoMaterial crystal;
    crystal.name = "around_crystal";
    crystal.texture = "aroundcube.png";
    crystal.emissive = 0.3;
    crystal.specular = 0.6;
    crystal.power = 40.0;
    rig.model.materials = {crystal};
    MeshObject o;
    o.name = "cube";
    o.addBox({-4.4, -4.4, -4.4}, {4.4, 4.4, 4.4}, 0);
    rig.model.objects.push_back(o);
    rig.joints.push_back(RigJoint{0, {0, 0, 0}});
    rig.joints.push_back(RigJoint{0, {0, 0, 0}});
    return rig;
}

TextureSet aroundCubeTextures() {
    TextureSet t;
    // A violet crystal face: bright bevelled rim, darker facets, a glowing core.
    Picture p(32, 32, rgba(120, 40, 150));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            double n = tileNoise(x / 4.0, y / 4.0, 8, 51);
            p.set(x, y,
                  rgba(110 + static_cast<int>(40 * n), 30 + static_cast<int>(20 * n), 150 + static_cast<int>(50 * n)));
        }
    p.strokeRoundRect(0.5, 0.5, 31, 31, 2, 3, rgba(235, 170, 255));
    p.line(3, 3, 29, 29, 1.2, rgba(200, 130, 240, 160));
    p.line(29, 3, 3, 29, 1.2, rgba(200, 130, 240, 160));
    p.fillCircle(16, 16, 5, rgba(255, 220, 255, 220));
    t["aroundcube.png"] = p;
    return t;
}
