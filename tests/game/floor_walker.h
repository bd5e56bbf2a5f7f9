#pragma once

#include <cmath>

#include "game/field.h"
#include "game/hit_box.h"
#include "kit/scene/model.h"

// A stand-in for the player's body on the floor: a 10 x 45 x 10 box on a plain model, moved
// frame by frame by the player's movement rules that matter to the floor: a unit walking step
// along a heading, a jump of 4 up, gravity of 0.1666 per frame with the air speed clamped or
// damped, the fall capped at 3 per frame, the floor's landing test, landing, and the step
// applied with its horizontal part scaled by 1.5.
struct FloorWalker {
    fk_Model body;
    HitBox box;
    fk_Vector step;
    fk_Vector velocity;
    fk_Vector facing;
    bool airborne = false;
    bool landed = false;   // the last frame's landing answer

    explicit FloorWalker(const fk_Vector& start = {0.0, 45.0, 0.0}) {
        body.glPlaceAt(start);
        box.setSize(10, 45, 10);
        box.setModel(&body);
    }

    // One play frame: walk along heading (zero stands still), jump when asked and on the
    // ground, fall, land on the floor.
    void frame(Field& field, const fk_Vector& heading, bool jump = false) {
        step = heading;
        step.y = 0.0;
        step.normalize();
        facing = step;
        if (jump && !airborne) {
            velocity.set(step.x, 4.0, step.z);
            airborne = true;
        }
        velocity.y -= 0.1666;
        const double h2 = velocity.x * velocity.x + velocity.z * velocity.z;
        if (h2 > 1.0 + 1e-9) {
            const double h = std::sqrt(h2);
            velocity.x /= h;
            velocity.z /= h;
        } else {
            velocity.x *= 0.9;
            velocity.z *= 0.9;
        }
        step += velocity;
        if (step.y == 0.0) {
            step.x += velocity.x;
            step.z += velocity.z;
        }
        if (step.y < -3.0) step.y = -3.0;

        HitBox copy = box;
        landed = field.landingHitTest(&copy, &step);
        if (landed) {
            velocity.init();
            airborne = false;
        }
        step.x *= 1.5;
        step.z *= 1.5;
        body.glMoveBy(step);
        body.glVec(facing);
    }

    fk_Vector position() const { return body.getGlobalPosition(); }
};
