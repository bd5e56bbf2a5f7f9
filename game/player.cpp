/*
 * Implements the player's body, walking, jumping, gravity, recoil, knock-back, fall rescue, hover,
 * facing, shadow and draw flags. Each frame rebuilds the step from zero, and walks add to it on
 * the ground or steer the lasting velocity in the air. applyGravity and applyVelocity fold that
 * velocity in, recoil and knock-back push the step, and applyStep moves the body and the blade's
 * holder together by it. Ground and air are told apart only by velocity.y, so land's zeroing of
 * the velocity is what puts the player back on foot.
 */
#include "game/player.h"

#include <cmath>

#include "kit/math/hvector.h"
#include "kit/scene/material.h"
#include "kit/scene/world.h"

namespace {

// At 0.1666 per call a jump's upward 4 lasts 24 calls (4 − 24 × 0.1666 = 0.0016) before turning
// into a fall.
constexpr double kGravity = 0.1666;
constexpr double kJumpSpeed = 4.0;
constexpr double kAirDamping = 0.9;
// A unit walking step can come out of normalisation a rounding above 1 in squared length; such
// a speed counts as 1, so that the air damping acts on every heading alike.
constexpr double kHorizontalLimit = 1.0 + 1e-9;
constexpr double kAirSteer = 0.2;       // share of a walking step added to the speed in the air
constexpr double kBackWeight = 1.5;     // weight of a backward step among several held arrows
constexpr double kStepScale = 1.5;      // horizontal scale of the applied step
constexpr double kFastestFall = -3.0;   // per frame
constexpr double kKnockBackPush = 0.2;
constexpr double kFallDepth = -200.0;
constexpr double kRescueLift = 280.0;
constexpr int kHoverFrames = 240;
constexpr int kRecoilCalls = 20;
constexpr double kRecoilBrake = 0.098;
constexpr double kRecoilPull = 2.0;
constexpr unsigned int kShownBox = DrawPoints | DrawLines | DrawFaces;

}   // namespace

Player::Player() {
    bodyBlock.setSize(10, 45, 10);
    bodyModel.setShape(&bodyBlock);
    bodyModel.setMaterial(paletteMaterial27);
    bodyModel.setSmoothShading(true);
    bodyModel.glPlaceAt(0, 45, 0);
    bodyBox.setSize(10, 45, 10);
    bodyBox.setModel(&bodyModel);

    quarterTurn.setRotation(1.5707963267948966, 1);

    attackHolder.glPlaceAt(bodyModel.getPosition());

    // The holder is placed on the body before being read, so the blade starts 20 along −z from the
    // body's centre, at (0, 45, −20), and then follows the holder.
    const fk_Vector holder = attackHolder.getPosition();
    bladeModel.glPlaceAt(holder.x, holder.y, holder.z - 20);
    bladeBlock.setSize(5, 1, 30);
    bladeModel.setParent(&attackHolder, true);
    bladeModel.setShape(&bladeBlock);
    bladeModel.setMaterial(paletteMaterial36);
    bladeBox.setSize(5, 1, 30);
    bladeBox.setModel(&bladeModel);

    shadowPrism.setSideCount(20);
    shadowPrism.setEndRadius(7.5);
    shadowPrism.setBaseRadius(7.5);
    shadowPrism.setHeight(0.1);
    shadowModel.setShape(&shadowPrism);
    shadowModel.setMaterial(paletteMaterial40);
    shadowModel.glVec(0, 1, 0);
}

void Player::addToScene(fk_World* scene) {
    scene->addModel(&bodyModel);
    scene->addModel(&bladeModel);
    scene->addModel(&shadowModel);
}

// --- movement ---

bool Player::setCameraVector(fk_Vector v) {
    cameraVector = v;
    cameraVector.y = 0.0;
    return cameraVector.normalize();
}

void Player::move(int direction) {
    const bool inAir = std::fabs(velocity.y) > 0.0;
    const fk_Vector left = quarterTurn * fk_HVector(cameraVector);
    switch (direction) {
    // Holding Forward and Back together leaves a step of −0.5 × cameraVector, so the back walk
    // wins on the ground, while in the air the two steers cancel.
    case WalkDirection::Back:
        if (inAir) velocity -= cameraVector * kAirSteer;
        else step -= cameraVector * kBackWeight;
        break;
    case WalkDirection::Left:
        if (inAir) velocity += left * kAirSteer;
        else step += left;
        break;
    case WalkDirection::Right:
        if (inAir) velocity -= left * kAirSteer;
        else step -= left;
        break;
    case WalkDirection::Forward:
        if (inAir) velocity += cameraVector * kAirSteer;
        else step += cameraVector;
        break;
    default: break;
    }
}

void Player::updateFacing() {
    // Normalising makes a diagonal walk as fast as a straight one: Forward plus Left, of length
    // √2, becomes unit length.
    step.normalize();
    facing = step;
}

void Player::jump(bool lift) {
    velocity.x = step.x;
    velocity.z = step.z;
    velocity.y = kJumpSpeed;
    if (!lift) airborne = true;
}

void Player::applyGravity() {
    velocity.y -= kGravity;
    // For example (0.8, 0.8) in x and z, squared 1.28, is scaled to about (0.707, 0.707), while
    // (0.6, 0.6), squared 0.72, is damped to (0.54, 0.54).
    const double h2 = velocity.x * velocity.x + velocity.z * velocity.z;
    if (h2 > kHorizontalLimit) {
        const double h = std::sqrt(h2);
        velocity.x /= h;
        velocity.z /= h;
    } else {
        velocity.x *= kAirDamping;
        velocity.z *= kAirDamping;
    }
}

void Player::applyVelocity() {
    step += velocity;
    // The sum has no height when neither step nor velocity has one, as on the ground, where the
    // horizontal velocity then counts twice: velocity (0.5, 0, 0) adds 1.0 in x, in the air only
    // 0.5.
    if (step.y == 0.0) {
        step.x += velocity.x;
        step.z += velocity.z;
    }
    if (step.y < kFastestFall) step.y = kFastestFall;
}

void Player::applyStep() {
    step.x *= kStepScale;
    step.z *= kStepScale;
    bodyModel.glMoveBy(step);
    bodyModel.glVec(facing);   // refused, direction kept, for a zero facing
    attackHolder.glMoveBy(step);
}

void Player::land() {
    velocity.init();
    airborne = false;
}

void Player::updateRecoil() {
    if (!recoiling) return;
    // The end test runs before this call's work and the count is bumped after the reset, which is
    // why a later recoil starts from 1.
    if (recoilCount > kRecoilCalls) {
        recoiling = false;
        recoilCount = 0;
    }
    while (velocity.y < 0.0) velocity.y += kRecoilBrake;
    step += velocity * kRecoilPull;
    recoilCount += 1;
}

// --- damage, knock-back, fall and hover ---

void Player::damage(int amount) {
    velocity.init();
    knockedBack = true;
    controllable = false;
    hp -= amount;
}

bool Player::updateKnockBack() {
    if (!knockedBack) return false;
    const int count = knockBackCount;
    if (count > 60) {
        knockedBack = false;
        knockBackCount = 0;
    } else if (count > 40) {
        controllable = true;
    } else {
        step.x -= kKnockBackPush * cameraVector.x;
        step.z -= kKnockBackPush * cameraVector.z;
    }
    // The blink reads the member after a possible reset: counts 0, 20, 40 and 60 give the normal
    // material, 10, 30 and 50 the dark one. The ending call resets to 0, so the body ends normal,
    // and the bump then leaves the count at 1.
    if (knockBackCount % 20 == 0) {
        bodyModel.setMaterial(paletteMaterial27);
    } else if (knockBackCount % 10 == 0) {
        bodyModel.setMaterial(paletteMaterial16);
    }
    knockBackCount += 1;
    return knockedBack;
}

bool Player::checkFall() {
    if (!(bodyModel.getPosition().y < kFallDepth)) return false;
    // A body at −201 is lifted to 79; the holder gets the same lift so the blade stays with the
    // body.
    bodyModel.loMoveBy(0, kRescueLift, 0);
    attackHolder.loMoveBy(0, kRescueLift, 0);
    hovering = true;
    return true;
}

bool Player::updateHover(bool cancel) {
    if (hovering) {
        hoverCount += 1;
        if (hoverCount > kHoverFrames) {
            hovering = false;
            hoverCount = 0;
        }
    }
    if (cancel) {
        hovering = false;
        hoverCount = 0;
        return false;
    }
    return hovering;
}

// --- facing, shadow and drawing ---

void Player::faceTarget(fk_Vector target) {
    const fk_Vector p = bodyModel.getPosition();
    // facing.y is 0 for a step built from cameraVector, so the focus sits at the body's own height
    // and the turn stays level.
    bodyModel.glFocus(target.x, p.y + facing.y, target.z);
    bodyModel.loFocus(0, 0, 1);
}

void Player::updateShadow() {
    const fk_Vector p = bodyModel.getPosition();
    shadowModel.glPlaceAt(p.x, 0, p.z);
}

void Player::updateDrawFlags() {
    if (!alive) {
        bodyModel.setDrawFlags(0);
        bladeModel.setDrawFlags(0);
        return;
    }
    bodyModel.setDrawFlags(boxDisplay != 0.0 ? kShownBox : 0);
    bladeModel.setDrawFlags(attackState > 0 ? kShownBox : 0);
}

void Player::reset() {
    bodyModel.glPlaceAt(0, 30, 0);
    attackHolder.glPlaceAt(bodyModel.getPosition());
    maxHp = hp = 5.0;
    airborne = recoiling = knockedBack = hovering = nextSwingRequested = hitArmed = false;
    controllable = alive = true;
    recoilCount = knockBackCount = hoverCount = attackState = attackCount = 0;
    combo = comboTimer = attackPower = 0;
}
