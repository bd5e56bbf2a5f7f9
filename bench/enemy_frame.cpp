// One play frame's share of the enemy (its body test against the player, its frame start, the
// 81 floor tests, its state, motion, shadow and turn) and of the bar volley with its 18 bars
// flying (their test against the player, following, flight, draw flags), by the frame's own
// runs on the real floor. Goal: enemy, bars and the player's swing together under 10
// microseconds a frame.
#include <benchmark/benchmark.h>

#include "game/enemy_state.h"
#include "game/field.h"
#include "game/hit_box.h"
#include "game/play_frame.h"
#include "game/rock_king.h"
#include "game/wall_volley.h"
#include "kit/scene/model.h"
#include "tests/game/in_data_folder.h"

namespace {

// The floor, the enemy and its bars, with the player's body standing in for the player. The
// floor, which sets up the palette, is built in the data folder.
struct Arena {
    InDataFolder folder;
    Field field;
    fk_Model playerModel;
    HitBox playerBox;
    RockKing enemy;
    WallVolley volley{enemy.getPosition()};
    int frames = 0;

    Arena() {
        // Beside the floor's front edge: the enemy sways toward it and lands in reach of the
        // bars without landing on it.
        playerModel.glPlaceAt(0, 22.5, 90);
        playerBox.setSize(10, 45, 10);
        playerBox.setModel(&playerModel);
        volley.followEnemy(enemy.getPosition());
        volley.setEnemyAlive(true);
    }

    void enemyShare() {
        HitBox player = playerBox;
        fk_Vector step(0.5, -0.3, 1.0);
        enemy.bodyHitTest(&player, &step);
        startEnemyFrame(enemy);
        landEnemyOnFloor(enemy, field);
        moveEnemy(enemy, playerModel.getPosition());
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
        // Keeps the fan in the air: a new volley as soon as the last one has landed back.
        if (!volley.isBarFlying(0)) volley.fireVolley(VolleyPattern::Mixed);
        flyBars(volley, enemy);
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
        landEnemyOnFloor(arena.enemy, arena.field);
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

}   // namespace
