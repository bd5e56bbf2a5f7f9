// The player's share of the play frame, by the frame's own runs: its movement on the real floor
// with the camera following, the camera alone, and the swing against the enemy's box.
#include <benchmark/benchmark.h>

#include "game/field.h"
#include "game/game_camera.h"
#include "game/hit_box.h"
#include "game/motion_selection.h"
#include "game/play_frame.h"
#include "game/player.h"
#include "kit/scene/material.h"
#include "tests/game/in_data_folder.h"

namespace {

const fk_Vector kEnemy(0, 60.1, -180);

// The player circles the enemy on the floor, walking left in the camera's view, with a jump
// every 60 frames; a player that has walked off the floor starts again.
struct Fight {
    InDataFolder folder;   // the floor, which sets up the palette, is built there
    Field field;
    Player player;
    GameCamera camera{kEnemy};
    int frame = 0;
    int landings = 0;

    void movement() {
        startPlayerStep(player, camera.getViewDirection());
        HeldArrows left;
        left.left = true;
        walkPlayer(player, left, PlayerMotion::Stand);
        if (frame % 60 == 0 && jumpKeyTested(player)) jumpOrEndHover(player);
        gatherPlayerStep(player);
        landings += landPlayer(player, field);
        applyPlayerStep(player, kEnemy);
        if (player.isHovering()) player.reset();
        ++frame;
    }

    void follow() { followPlayerWithCamera(camera, player.getPosition(), player.getDirection(), kEnemy); }
};

// One frame of the floor's landing test, the player's movement and the camera's follow.
void BM_FloorPlayerCameraFrame(benchmark::State& state) {
    Fight fight;
    fight.player.reset();
    for (auto _ : state) {
        fight.movement();
        fight.follow();
        benchmark::DoNotOptimize(fight.camera.getViewDirection());
    }
    state.counters["landings_per_frame"] =
        state.iterations() > 0 ? static_cast<double>(fight.landings) / static_cast<double>(state.iterations()) : 0.0;
}
BENCHMARK(BM_FloorPlayerCameraFrame);

void cameraFollow(benchmark::State& state) {
    Fight fight;
    fight.player.reset();
    for (auto _ : state) {
        fight.follow();
        benchmark::DoNotOptimize(fight.camera.getViewDirection());
    }
}
BENCHMARK(cameraFollow);

// The swing's runs of one frame with a new swing whenever one ends, against a fresh copy of a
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
        advanceSwing(player);
        if (player.getAttackState() == 0) player.startAttack();
        player.fillAnimaGauge();
        benchmark::DoNotOptimize(strikeWithBlade(player, enemyBox, &zeroMove).damage);
    }
}

void swingFrameApart(benchmark::State& state) { swingFrame(state, kEnemy); }
BENCHMARK(swingFrameApart);

void swingFrameInside(benchmark::State& state) { swingFrame(state, {0, 45, -20}); }
BENCHMARK(swingFrameInside);

}   // namespace
