#pragma once

#include <cmath>

#include "game/player.h"
#include "kit/scene/material.h"

// The palette is set up before the player copies its materials, as at start-up.
struct PaletteReady {
    PaletteReady() { fk_SetupMaterialPalette(); }
};

struct PlayerUnderTest : PaletteReady {
    Player player;
};

// Held keys and presses of one frame.
struct FrameKeys {
    bool down = false, left = false, right = false, up = false;
    bool jump = false;   // C pressed
};

// The player's movement calls of one play frame, in the frame's order, with no floor, enemy body
// or bars (their tests would cut or push the step between applyVelocity and applyStep).
inline void runMovementFrame(Player& p, const fk_Vector& view, const fk_Vector& enemy, const FrameKeys& keys = {}) {
    p.setCameraVector(view);
    p.clearStep();
    if (p.isControllable() && p.getAttackState() == 0) {
        if (keys.down) p.move(2);
        if (keys.left) p.move(4);
        if (keys.right) p.move(6);
        if (keys.up) p.move(8);
    }
    p.updateFacing();
    if (!p.isAirborne() && p.isControllable() && keys.jump) {
        if (p.updateHover(false)) {
            p.updateHover(true);
        } else {
            p.jump(false);
        }
    }
    if (!p.updateHover(false)) p.applyGravity();
    if (p.getAttackState() != 0) p.lungeForward();
    p.applyVelocity();
    p.updateRecoil();
    p.updateKnockBack();
    p.updateKnockBack();
    p.updateKnockBack();
    p.applyStep();
    p.updateShadow();
    p.faceTarget(enemy);
    if (p.checkFall()) p.damage(1);
}

// Heading of a horizontal direction in degrees, positive from -z toward +x.
inline double headingDegrees(const fk_Vector& d) { return std::atan2(d.x, -d.z) * 180.0 / M_PI; }
