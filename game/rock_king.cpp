/*
 * Runs the enemy's body as a state machine of rest, rise, sway, wait, dive and volley. updateState
 * changes the state, and updateMotion turns the current state into a step along the body's own
 * axes. floorHitTest sets the landing flag that updateState reads during a dive and that
 * updateMotion uses for its lift. bodyHitTest pushes the player's step out of the body, harder
 * while attacking. damage lowers the hit points and starts a material flash that updateHitFlash
 * steps, and reset returns the place, the points and the counters to the start.
 */
#include "game/rock_king.h"

#include "kit/scene/material.h"
#include "kit/scene/world.h"

namespace {

constexpr double kBodyEdge = 120.0;
constexpr double kStartX = 0.0, kStartY = 60.1, kStartZ = -180.0;
constexpr double kRiseHeight = 180.0;
constexpr double kFallDepth = -30.0;   // a dive whose centre sinks this low fell through
constexpr double kFallDamage = 100.0;
constexpr double kLandedLift = 0.1;
constexpr int kRestFrames = 240;
constexpr int kSwayFrames = 225;
constexpr int kWaitFrames = 15;
constexpr int kSwayFlip = 30;    // the vertical sway turns at multiples of this count
constexpr int kSwayCycle = 60;   // the motion counter starts again after passing this
constexpr int kFlashEnd = 10;

}   // namespace

RockKing::RockKing() {
    bodyBox.setSize(kBodyEdge, kBodyEdge, kBodyEdge);
    bodyBox.setModel(&bodyModel);
    bodyBlock.setSize(kBodyEdge, kBodyEdge, kBodyEdge);
    bodyModel.glPlaceAt(kStartX, kStartY, kStartZ);
    bodyModel.setMaterial(paletteMaterial33);
    bodyModel.setShape(&bodyBlock);
    bodyModel.setSmoothShading(true);
    shadowPrism.setSideCount(20);
    shadowPrism.setEndRadius(60.0);
    shadowPrism.setBaseRadius(60.0);
    shadowPrism.setHeight(0.1);
    shadowModel.setShape(&shadowPrism);
    shadowModel.setMaterial(paletteMaterial40);
    shadowModel.glVec(0.0, 1.0, 0.0);   // the prism lies as a disc from its position upward
    step.init();
}

void RockKing::addToScene(fk_World* scene) {
    scene->addModel(&bodyModel);
    scene->addModel(&shadowModel);
}

void RockKing::damage(double amount) {
    hp -= amount;
    // The clamp keeps getHpRate between 0 and 1 and lets updateAlive see exactly 0.
    if (hp < 0.0) hp = 0.0;
    flashing = true;
}

void RockKing::updateHitFlash() {
    if (!flashing) return;
    if (flashCounter > kFlashEnd) {
        // The ending call goes on and counts from 0, so later flashes run one call shorter.
        flashing = false;
        flashCounter = 0;
    }
    // First flash: counts 0, 4 and 8 set purple; 2, 6 and 10 set dark red; odd counts change
    // nothing. The call that finds 11 resets to 0 and so ends on purple.
    if (flashCounter % 4 == 0) {
        bodyModel.setMaterial(paletteMaterial33);
    } else if (flashCounter % 2 == 0) {
        bodyModel.setMaterial(paletteMaterial16);
    }
    ++flashCounter;
}

void RockKing::faceTarget(const fk_Vector& target) {
    if (!facingEnabled) return;
    const fk_Vector p = getPosition();
    bodyModel.glFocus(target.x, p.y, target.z);   // refused for a target straight above or below
    bodyModel.loFocus(0.0, 0.0, 1.0);             // half turn: +z toward the target
}

void RockKing::updateState() {
    switch (state) {
    case EnemyState::Rest:
        ++stateCounter;
        facingEnabled = false;
        if (stateCounter > kRestFrames) {
            stateCounter = 0;
            // Rise ends on the next call of either update. If updateMotion sees Rise first, it
            // lifts the body and sets Sway itself. If updateState runs first, it moves to Sway
            // with no lift.
            state = EnemyState::Rise;
        }
        break;
    case EnemyState::Rise:
        state = EnemyState::Sway;
        attacking = false;
        break;
    case EnemyState::Sway:
        ++stateCounter;
        if (stateCounter > kSwayFrames) {
            stateCounter = 0;
            attacking = true;
            state = EnemyState::Wait;
        }
        break;
    case EnemyState::Wait:
        ++stateCounter;
        if (stateCounter > kWaitFrames) {
            stateCounter = 0;
            state = EnemyState::Dive;
        }
        break;
    case EnemyState::Dive:
        facingEnabled = false;
        if (landed) {
            static constexpr int landingStates[3] = {EnemyState::VolleyFlat, EnemyState::VolleyUpright,
                                                     EnemyState::VolleyMixed};
            landed = false;
            // Clears the -4 dive step, which updateMotion keeps in the volley states, so the body
            // stops sinking once it lands.
            step.init();
            // volleyTurn runs 0, 1, 2 and wraps, so landings go Flat, Upright, Mixed, then Flat
            // again.
            state = landingStates[volleyTurn];
            volleyTurn = (volleyTurn + 1) % 3;
            attacking = true;
        } else if (getPosition().y <= kFallDepth) {
            // Through a hole: the turn stays, and the attack goes on through the next sway.
            damage(kFallDamage);
            state = EnemyState::Rise;
        }
        break;
    case EnemyState::VolleyFlat:
    case EnemyState::VolleyUpright:
    case EnemyState::VolleyMixed:
        facingEnabled = false;
        landed = false;
        // Each volley state lasts a single updateState call before Rest.
        state = EnemyState::Rest;
        attacking = false;
        break;
    default: break;
    }
}

void RockKing::updateMotion() {
    // The counter advances in every state but restarts only in Sway, so Sway may begin at any
    // count.
    const int count = ++motionCounter;
    switch (state) {
    case EnemyState::Rest: step.init(); break;
    case EnemyState::Rise: {
        const fk_Vector p = bodyModel.getPosition();
        bodyModel.glPlaceAt(p.x, kRiseHeight, p.z);
        // The 0.3 along the body's own +z moves it toward the target that faceTarget aims that
        // axis at. The 0.2 on y flips every 30 counts, so each flip rises or sinks up to 6 units.
        step.set(0.0, 0.2, 0.3);
        state = EnemyState::Sway;
        break;
    }
    case EnemyState::Sway:
        if (count % kSwayFlip == 0) step.y = -step.y;
        // Once the count passes 60 it returns to 0, and the next call counts 1.
        if (count > kSwayCycle) motionCounter = 0;
        break;
    case EnemyState::Dive: step.set(0.0, -4.0, 0.0); break;
    default:   // Wait and the landing states keep the step
        break;
    }
    bodyModel.loMoveBy(step);
    // The lift is along the world y, unlike the step, which follows the body's axes.
    if (landed) bodyModel.glMoveBy(0.0, kLandedLift, 0.0);
}

void RockKing::updateShadow() {
    const fk_Vector p = getPosition();
    shadowModel.glPlaceAt(p.x, 0.0, p.z);
}

bool RockKing::bodyHitTest(HitBox* playerBox, fk_Vector* playerStep) {
    bool result = false;
    facingEnabled = true;
    fk_Vector contact;
    for (int pass = 0; pass < kMostBodyPasses; ++pass) {
        fk_Vector push;
        const fk_Vector move = *playerStep;
        if (bodyBox.sweepTest(playerBox, &move, &contact)) {
            if (attacking) {
                // While attacking, x is dropped and z is pushed 1.5 times the contact. A contact z
                // of 2 gives a push of -3.
                push.set(0.0, 0.0, -1.5 * contact.z);
            } else {
                push.set(-contact.x, 0.0, -contact.z);
            }
            result = true;
            facingEnabled = false;
        }
        *playerStep += push;
        // A pass with no contact leaves push zero and ends the loop. Facing stays off once any
        // pass has touched.
        if (push.isZero()) break;
    }
    return result;
}

void RockKing::floorHitTest(HitBox* cubeBox, int present, fk_Vector* move) {
    if (landed) return;
    // A cube counted 0 or less is a hole: the body passes through it and may sink to kFallDepth.
    if (present <= 0) return;
    fk_Vector contact;
    if (bodyBox.sweepTest(cubeBox, move, &contact)) landed = true;
}

void RockKing::updateDrawFlags() {
    const bool shown = alive && boxDisplay != 0;
    bodyModel.setDrawFlags(shown ? (DrawPoints | DrawLines | DrawFaces) : 0u);
}

void RockKing::reset() {
    bodyModel.glPlaceAt(kStartX, kStartY, kStartZ);
    hp = maxHp;
    alive = true;
    flashing = false;
    flashCounter = 0;
    stateCounter = 0;
    volleyTurn = 0;
    motionCounter = 0;
    state = EnemyState::Rest;
}
