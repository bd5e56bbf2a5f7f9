#pragma once

#include <map>
#include <string>

#include "tools/picture.h"
#include "tools/rig.h"

// The game's characters as rigs, and the texture pictures their materials name (keyed by the
// file name the material's tex(...) gives; .png names are written as PNG, .bmp names as BMP
// with a _a.bmp alpha mask beside them).
using TextureSet = std::map<std::string, Picture>;

// The player's swordsman: about 45 tall, feet at y 0, facing +z, sword in the right hand (-x).
Rig buildPlayerRig();
TextureSet playerTextures();

// The enemy: a rock creature filling a box of 120 standing on y 0, facing +z.
Rig buildEnemyRig();
TextureSet enemyTextures();

// The floor's picture (a stone rim around the 9 x 9 floor) and the red start marker on the
// cube under the player's starting place; both drawn at the origin by the game.
Rig buildFloorRig(bool red);
TextureSet floorTextures();

// The picture of a circling cube: a crystal cube a little larger than the 8-unit block.
Rig buildAroundCubeRig();
TextureSet aroundCubeTextures();

// A pose setter by object name, angles in degrees.
class PoseBuilder {
public:
    PoseBuilder(const Rig& rig) : rig_(rig), pose_(rig.restPose()) {}
    PoseBuilder& turn(const std::string& object, double headDeg, double pitchDeg, double bankDeg);
    PoseBuilder& base(double headDeg, double pitchDeg, double bankDeg);
    PoseBuilder& shift(Vec3 s) {
        pose_.baseShift = s;
        return *this;
    }
    PoseBuilder& scale(Vec3 s) {
        pose_.baseScale = s;
        return *this;
    }
    RigPose pose() const { return pose_; }

private:
    const Rig& rig_;
    RigPose pose_;
};
