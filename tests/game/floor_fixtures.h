#pragma once

// The player on the floor of cubes, for the floor's tests and benchmarks: the player's own body
// box placed where a case wants it, the real player moved by the play frame's runs, and the
// inputs of the longest contact a box can make with the floor.

#include <cmath>

#include "game/field.h"
#include "game/hit_box.h"
#include "game/motion_selection.h"
#include "game/play_frame.h"
#include "game/player.h"
#include "kit/math/vector.h"
#include "kit/scene/model.h"

// The player's own body box on a model of its own, placed where a case starts.
struct BodyAt {
    fk_Model body;
    HitBox box;
    explicit BodyAt(const fk_Vector& start) {
        box = Player().getHitBox();
        box.setModel(&body);
        body.glPlaceAt(start);
    }
};

// One landing test of the player's box standing at start with the given step; answers the test's
// answer.
inline bool landOnce(Field& field, const fk_Vector& start, fk_Vector* step) {
    BodyAt body(start);
    HitBox copy = body.box;
    return field.landingHitTest(&copy, step);
}

// The player on the floor, moved by the play frame's own runs with nothing but the floor in its
// way. Each frame it walks along the heading (Up held in a view along it; a zero heading stands
// still), jumps when asked, meets the floor, applies its step and turns away from an enemy far
// off: behind its heading, so that the body turns to the heading, or, for a body kept square to
// the floor (and for standing), far along +z.
struct PlayerOnFloor {
    Player player;
    bool landed = false;   // the last frame's landing

    void frame(Field& field, const fk_Vector& heading, bool jump = false, bool square = false) {
        startPlayerStep(player, heading);
        HeldArrows held;
        held.up = heading.x != 0.0 || heading.z != 0.0;
        walkPlayer(player, held, PlayerMotion::Stand);
        if (jump && jumpKeyTested(player)) jumpOrEndHover(player);
        gatherPlayerStep(player);
        landed = landPlayer(player, field);
        fk_Vector away = square || !held.up ? fk_Vector(0, 0, 1) : heading * -1.0;
        away.normalize();
        applyPlayerStep(player, player.getPosition() + away * 1e9);
    }
    fk_Vector position() const { return player.getPosition(); }
    // Rescued after falling below the floor.
    bool fellBelow() const { return player.isHovering(); }
};

// A box that keeps touching the side of an edge cube while it sinks and pushes past it: the box,
// the player's, square to the floor (as when the enemy stands straight ahead along z), has walked
// diagonally out over the floor's near edge beside cube 9 and turns back toward it.
namespace long_side_contact {

// The frame before: standing on the floor's edge, the step walks back and starts the fall; the
// landing test finds nothing to cut, and the cubes' boxes keep how they met the body.
const fk_Vector onTheEdge(0x1.b93c10ceb10e4p+4, 0x1.68000002af31dp+4, 0x1.b93c10ceb10e4p+4);   // (27.6, 22.5, 27.6)
inline fk_Vector leavingStep() { return {std::sqrt(0.5), -0.1666, -std::sqrt(0.5)}; }

// This frame: moved on by that step, sinking beside cube 9; the step walks back toward the floor
// and falls faster.
const fk_Vector sinking(0x1.ca34879b907b2p+4, 0x1.65559b3fb6fa2p+4, 0x1.a8439a01d1a16p+4);   // (28.6, 22.3, 26.5)
inline fk_Vector sinkingStep() { return {std::sqrt(0.5), -0.3332, -std::sqrt(0.5)}; }

}   // namespace long_side_contact
