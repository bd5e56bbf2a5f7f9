#include <benchmark/benchmark.h>

#include "game/game_camera.h"
#include "game/hit_box.h"
#include "game/player.h"
#include "kit/scene/material.h"

namespace {

const fk_Vector kEnemy(0, 60.1, -180);

// The player circles the enemy, walking left, with a jump every 60 frames; the floor's top at
// y = 0 stops the fall in place of the floor's landing test.
struct Fight {
    Fight() { fk_SetupMaterialPalette(); }
    Player player;
    GameCamera camera{kEnemy};
    int frame = 0;

    void movement() {
        Player& p = player;
        p.setCameraVector(camera.getViewDirection());
        p.clearStep();
        if (p.isControllable() && p.getAttackState() == 0) p.move(4);
        p.updateFacing();
        if (!p.isAirborne() && p.isControllable() && frame % 60 == 0) {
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
        fk_Vector* step = p.getStepPtr();
        const double bottom = p.getPosition().y - 22.5;
        if (bottom + step->y < 0.0) {
            step->y = -bottom;
            p.land();
        }
        p.updateKnockBack();
        p.updateKnockBack();
        p.updateKnockBack();
        p.applyStep();
        p.updateShadow();
        p.faceTarget(kEnemy);
        if (p.checkFall()) p.damage(1);
        ++frame;
    }

    void follow() {
        camera.followPlayer(player.getPosition(), player.getDirection(), kEnemy);
        camera.lookAtTarget(kEnemy);
    }
};

// One frame of the player's movement calls and the camera's follow.
void playerMovementAndCameraFollow(benchmark::State& state) {
    Fight fight;
    fight.player.reset();
    for (auto _ : state) {
        fight.movement();
        fight.follow();
        benchmark::DoNotOptimize(fight.camera.getViewDirection());
    }
}
BENCHMARK(playerMovementAndCameraFollow);

void playerMovement(benchmark::State& state) {
    Fight fight;
    fight.player.reset();
    for (auto _ : state) {
        fight.movement();
        benchmark::DoNotOptimize(fight.player.getPosition());
    }
}
BENCHMARK(playerMovement);

void cameraFollow(benchmark::State& state) {
    Fight fight;
    fight.player.reset();
    for (auto _ : state) {
        fight.follow();
        benchmark::DoNotOptimize(fight.camera.getViewDirection());
    }
}
BENCHMARK(cameraFollow);

// The swing calls of one frame with a new swing whenever one ends, against a fresh copy of a
// 120-unit enemy box: apart (the blade's armed test finds a separating axis) or enclosing the
// blade (one full 15-axis overlap per swing, the rest unarmed).
void swingFrame(benchmark::State& state, const fk_Vector& enemyAt) {
    fk_SetupMaterialPalette();
    Player player;
    fk_Model enemyModel;
    enemyModel.glPlaceAt(enemyAt);
    HitBox enemyBox;
    enemyBox.setSize(120, 120, 120);
    enemyBox.setModel(&enemyModel);
    fk_Vector zeroMove;
    player.faceTarget(enemyAt);
    for (auto _ : state) {
        if (player.getAttackState() == 0) player.alignAttackHolder(player.getDirection());
        player.updateAttack();
        if (player.getAttackState() == 0) player.startAttack();
        player.fillAnimaGauge();
        player.updateCombo();
        HitBox enemy = enemyBox;
        if (player.attackHitTest(&enemy, &zeroMove)) benchmark::DoNotOptimize(player.takeHitDamage());
    }
}

void swingFrameApart(benchmark::State& state) { swingFrame(state, kEnemy); }
BENCHMARK(swingFrameApart);

void swingFrameInside(benchmark::State& state) { swingFrame(state, {0, 45, -20}); }
BENCHMARK(swingFrameInside);

}  // namespace
