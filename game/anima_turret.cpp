/*
 * Implements the turret declared in the header. The constructor builds the pillar, the shot cube
 * and the shot's hit box once. Summon, the per-frame calls and the hit calls then only move the
 * models and switch the flags that decide what is shown, flying and active.
 */
#include "game/anima_turret.h"

#include "kit/scene/material.h"
#include "kit/scene/world.h"

namespace {

struct Level {
    int shotDamage;
    int interval;
};

// Levels 1 to 6: the more cubes spent, the harder the shot and the longer the wait for it.
const Level kLevelTable[AnimaTurret::kLevels] = {
    {2, 60}, {5, 90}, {9, 120}, {14, 150}, {20, 180}, {30, 210},
};

// One size for the shot's block and its hit box, so the box covers the visible cube.
constexpr double kShotSize = 8.0;

}   // namespace

AnimaTurret::AnimaTurret() {
    bodyBlock.setSize(15.0, 55.0, 15.0);
    bodyModel.setShape(&bodyBlock);
    bodyModel.setMaterial(paletteMaterial14);
    bodyModel.setSmoothShading(true);
    shotBlock.setSize(kShotSize, kShotSize, kShotSize);
    shotModel.setShape(&shotBlock);
    shotModel.setMaterial(paletteMaterial23);
    shotModel.setSmoothShading(true);
    shotBox.setSize(kShotSize, kShotSize, kShotSize);
    shotBox.setModel(&shotModel);
    active = false;
    interval = kBaseInterval;
    frameCounter = 0;
    shotDistance = 0;
    shotShown = false;
    shotFlying = false;
    shotDamage = kBaseDamage;
    zeroStep.init();
}

void AnimaTurret::summon(const fk_Vector& position, int level) {
    if (active) return;
    active = true;
    bodyModel.glPlaceAt(position);
    bodyModel.loMoveBy(-10.0, -10.0, 0.0);
    shotShown = true;
    // Along the shot's own axes, so its last aim decides where beside the pillar it waits.
    shotModel.glPlaceAt(bodyModel.getPosition());
    shotModel.loMoveBy(15.0, 30.0, 0.0);
    frameCounter = 0;
    // Level 3 reads row 2: damage 9, and a shot every 120 frames.
    if (level >= 1 && level <= kLevels) {
        shotDamage = kLevelTable[level - 1].shotDamage;
        interval = kLevelTable[level - 1].interval;
    }
}

void AnimaTurret::countFrames() {
    if (active) ++frameCounter;
}

void AnimaTurret::fire(const fk_Vector& target) {
    if (!active || frameCounter < interval) return;
    frameCounter = 0;
    shotModel.glFocus(target);
    shotFlying = true;
}

void AnimaTurret::updateShot() {
    if (!shotFlying) return;
    shotModel.loMoveBy(0.0, 0.0, -kShotStep);
    shotDistance += kShotStep;
}

void AnimaTurret::expireShot(bool force) {
    // The range test is strictly greater than 400. At 3 a frame the distance is 399 after 133
    // steps and 402 after 134, which ends the turret.
    if (!force && shotDistance <= kShotRange) return;
    active = false;
    shotFlying = false;
    shotShown = false;
    shotDistance = 0;
}

void AnimaTurret::syncBodyInScene(fk_World* scene) {
    if (active) scene->addModel(&bodyModel);
    else scene->removeModel(&bodyModel);
}

void AnimaTurret::syncShotInScene(fk_World* scene) {
    if (shotShown) scene->addModel(&shotModel);
    else scene->removeModel(&shotModel);
}

bool AnimaTurret::shotHitTest(HitBox* enemyBox, fk_Vector* move) {
    // Reset before the checks, so every test repaints the shot; only a hit then sets the pillar's
    // material on it.
    shotModel.setMaterial(paletteMaterial37);
    fk_Vector contact;
    if (!shotShown || !shotBox.sweepTest(enemyBox, move, &contact)) return false;
    shotModel.setMaterial(paletteMaterial14);
    shotShown = false;
    shotFlying = false;
    active = false;
    shotDistance = 0;
    return true;
}

double AnimaTurret::takeHitDamage(double rate) {
    // Level 6 at rate 0.5 gives 15. Until the next summon with a valid level, a later call pays 2
    // times the rate.
    const double damage = shotDamage * rate;
    shotDamage = kBaseDamage;
    return damage;
}
