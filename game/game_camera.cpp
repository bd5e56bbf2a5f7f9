#include "game/game_camera.h"

namespace {

constexpr fk_Vector kStartEye(0.0, 100.0, -300.0);
// Offsets of the eye from the player along the camera's own axes (x right, y up, -z ahead)
// while it looks along the player's direction.
constexpr fk_Vector kLeftBehindOffset(-250.0, 90.0, -200.0);   // view 0
constexpr fk_Vector kBehindOffset(0.0, 60.0, -300.0);          // view 1
constexpr double kHighPlayer = 80.0;
constexpr double kEase = 10.0;   // a tenth of the remaining way per frame
constexpr double kTargetSink = 5.0;

}   // namespace

GameCamera::GameCamera(fk_Vector startTarget) : target(startTarget), wantedTarget(startTarget) { placeAtStart(); }

void GameCamera::placeAtStart() {
    cameraModel.glPlaceAt(kStartEye);
    cameraModel.glFocus(0, 0, 0);
    cameraModel.glUpvec(0, 1, 0);
    eye = wantedEye = kStartEye;
}

void GameCamera::followPlayer(fk_Vector p, fk_Vector d, fk_Vector e) {
    cameraModel.glPlaceAt(p);
    cameraModel.glVec(d);
    cameraModel.loMoveBy(viewMode == 0 ? kLeftBehindOffset : kBehindOffset);
    if (e.y > p.y) {
        const double h = e.y - p.y;
        cameraModel.loMoveBy(0, 0.25 * h, -2.0 * h);
    }
    if (p.y > kHighPlayer) {
        const double height = cameraModel.getPosition().y;
        cameraModel.loMoveBy(0, 0, kHighPlayer - height);
    }
    wantedEye = cameraModel.getPosition();
    if (eye != wantedEye) eye += (wantedEye - eye) / kEase;
    cameraModel.glPlaceAt(eye);
    cameraModel.glVec(d);
}

bool GameCamera::lookAtTarget(fk_Vector t) {
    wantedTarget = t;
    if (target != wantedTarget) target += (wantedTarget - target) / kEase;
    target.y -= kTargetSink;
    cameraModel.glFocus(target);
    return cameraModel.glUpvec(0, 1, 0);
}

void GameCamera::reset(fk_Vector t) {
    placeAtStart();
    target = wantedTarget = t;
}
