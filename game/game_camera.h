#pragma once

#include "kit/math/vector.h"
#include "kit/scene/model.h"

// The scene's camera, following the player. Each frame it works out where the eye should stand
// behind the player (on the far side from the enemy, along the player's direction), glides a
// tenth of the way there, and turns toward a look-at point that glides after the enemy in the
// same way and sinks by 5 per frame, so that it settles 50 below a still enemy. Its up vector
// stays vertical. Two views: 1 straight behind the player, 0 behind and to the left.
//
// Its viewing direction, as the previous frame left it, is the frame the player walks in.
class GameCamera {
public:
    // The start placement at (0, 100, -300) looking at the origin, with target as the first
    // look-at point; view 1.
    explicit GameCamera(fk_Vector target);
    GameCamera(const GameCamera&) = delete;
    GameCamera& operator=(const GameCamera&) = delete;

    // Handed to the scene as its camera.
    fk_Model* getCameraModel() { return &cameraModel; }
    fk_Vector getViewDirection() const { return cameraModel.getDirection(); }

    // Places the eye from the player's position and (horizontal) direction and the enemy's
    // position, and leaves the camera at the eased eye looking along the player's direction
    // until lookAtTarget turns it.
    void followPlayer(fk_Vector playerPosition, fk_Vector playerDirection, fk_Vector enemyPosition);
    // Turns toward the eased target with a vertical up vector; answers whether the up vector was
    // taken (false when looking straight up or down, which keeps the old one).
    bool lookAtTarget(fk_Vector targetPosition);
    void toggleView() { viewMode = viewMode == 0 ? 1 : 0; }
    // The start placement again with target as the look-at point; the view is kept.
    void reset(fk_Vector target);

    // --- readings of the state ---
    fk_Vector getEye() const { return eye; }
    fk_Vector getWantedEye() const { return wantedEye; }
    fk_Vector getTarget() const { return target; }
    fk_Vector getWantedTarget() const { return wantedTarget; }
    int getViewMode() const { return viewMode; }

private:
    void placeAtStart();

    fk_Model cameraModel;
    fk_Vector eye;
    fk_Vector wantedEye;
    fk_Vector target;
    fk_Vector wantedTarget;
    int viewMode = 1;
};
