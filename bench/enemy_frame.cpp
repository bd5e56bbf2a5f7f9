// One play frame's share of the enemy (its body test against the player, 81 floor tests, its
// state, motion, shadow and turn) and of the bar volley with its 18 bars flying (their test
// against the player, following, flight, draw flags). Goal: enemy, bars and the player's swing
// together under 10 microseconds a frame.
#include <benchmark/benchmark.h>

#include "game/enemy_state.h"
#include "game/hit_box.h"
#include "game/rock_king.h"
#include "game/wall_volley.h"
#include "kit/scene/material.h"
#include "kit/scene/model.h"

namespace {

struct Palette {
    Palette() { fk_SetupMaterialPalette(); }
};

// The floor's 81 cubes and the player's body, standing in for the records that own them.
struct Arena {
    Palette palette;
    fk_Model cubes[81];
    HitBox cubeBoxes[81];
    fk_Vector zeroStep;
    fk_Model playerModel;
    HitBox playerBox;
    RockKing enemy;
    WallVolley volley{enemy.getPosition()};
    int frames = 0;

    Arena() {
        const double xs[9] = {0, 45, 90, 135, 180, -45, -90, -135, -180};
        for (int i = 0; i < 81; ++i) {
            cubes[i].glPlaceAt(xs[i / 9], -5, -45.0 * (i % 9));
            cubeBoxes[i].setSize(45, 10, 45);
            cubeBoxes[i].setModel(&cubes[i]);
        }
        // Beside the floor's front edge: the enemy sways toward it and lands in reach of the
        // bars without landing on it.
        playerModel.glPlaceAt(0, 22.5, 90);
        playerBox.setSize(10, 45, 10);
        playerBox.setModel(&playerModel);
        volley.followEnemy(enemy.getPosition());
        volley.setEnemyAlive(true);
    }

    void floorTests() {
        for (int i = 0; i < 81; ++i) {
            HitBox cube = cubeBoxes[i];
            enemy.floorHitTest(&cube, 1, &zeroStep);
        }
    }

    void enemyShare() {
        HitBox player = playerBox;
        fk_Vector step(0.5, -0.3, 1.0);
        enemy.bodyHitTest(&player, &step);
        enemy.updateAlive();
        enemy.updateHitFlash();
        floorTests();
        enemy.updateState();
        enemy.updateMotion();
        enemy.updateShadow();
        enemy.clearLanded();
        enemy.faceTarget(playerModel.getPosition());
        enemy.updateDrawFlags();
        // Two full cycles of rest, sway, wait, dive and landing, then the start again.
        if (++frames == 1100) {
            frames = 0;
            enemy.reset();
        }
    }

    void volleyShare() {
        HitBox player = playerBox;
        fk_Vector step(0.5, -0.3, 1.0);
        volley.volleyHitTest(&player, &step);
        volley.followEnemy(enemy.getPosition());
        volley.setEnemyAlive(enemy.isAlive());
        volley.fireVolley(enemy.getState());
        // Keeps the fan in the air: a new volley as soon as the last one has landed back.
        if (!volley.isBarFlying(0)) volley.fireVolley(VolleyPattern::Mixed);
        volley.updateFlight();
        volley.updateDrawFlags();
    }
};

void BM_EnemyFrame(benchmark::State& state) {
    Arena arena;
    for (auto _ : state) {
        arena.enemyShare();
        benchmark::DoNotOptimize(arena.enemy.getPosition());
    }
}
BENCHMARK(BM_EnemyFrame);

// The 81 floor tests alone, with the body resting just above the cubes, as most frames find it.
void BM_EnemyFloorTests(benchmark::State& state) {
    Arena arena;
    for (auto _ : state) {
        arena.floorTests();
        arena.enemy.clearLanded();
        benchmark::DoNotOptimize(arena.enemy.isLanded());
    }
}
BENCHMARK(BM_EnemyFloorTests);

void BM_VolleyFrameWithEighteenBarsFlying(benchmark::State& state) {
    Arena arena;
    for (auto _ : state) {
        arena.volleyShare();
        benchmark::DoNotOptimize(arena.volley.getBarModel(0).getPosition());
    }
}
BENCHMARK(BM_VolleyFrameWithEighteenBarsFlying);

void BM_EnemyAndVolleyFrame(benchmark::State& state) {
    Arena arena;
    for (auto _ : state) {
        arena.enemyShare();
        arena.volleyShare();
        benchmark::DoNotOptimize(arena.volley.getBarModel(0).getPosition());
    }
}
BENCHMARK(BM_EnemyAndVolleyFrame);

}  // namespace
