// One play frame of the circling cubes and the turret with all six cubes in flight and a turret
// whose shot is flying, by the frame's own runs: flights, recalls, the six cube hit tests and
// the shot's, the draw flags, the pictures taken out of and into the scene and placed. Cubes
// that come back are lifted and thrown again and an ended turret is summoned again, as play
// would, so every frame does the same work.
#include <unistd.h>

#include <string>

#include <benchmark/benchmark.h>

#include "game/anima_turret.h"
#include "game/around_cubes.h"
#include "game/play_frame.h"
#include "game/user_message.h"
#include "kit/scene/world.h"

namespace {

int messageCount = 0;
void countMessage(const std::string&) { ++messageCount; }

struct Enemy {
    fk_Model model;
    HitBox box;
    Enemy() {
        model.glPlaceAt(0.0, 60.0, -900.0);   // out of reach, so no flight ends early
        box.setSize(50.0, 50.0, 50.0);
        box.setModel(&model);
    }
};

void oneFrameOfSixFlyingCubesAndAFiringTurret(benchmark::State& state) {
    setUserMessageSink(countMessage);
    if (chdir(QUORVANE_DATA_FOLDER) != 0) {
        state.SkipWithError("no data folder");
        return;
    }
    const fk_Vector player(0.0, 20.0, 0.0);
    fk_World scene;
    AroundCubes cubes(player);
    AnimaTurret turret;
    Enemy enemy;
    cubes.addToScene(&scene);
    turret.summon(player, 1);
    for (auto _ : state) {
        circlePlayer(cubes, player);
        for (int i = 0; i < AroundCubes::kSlots; ++i) {
            if (cubes.isThrown(i)) continue;
            cubes.addStock();
            cubes.throwCube(enemy.model.getPosition());
        }
        turret.summon(player, 1);
        flyTurret(turret, enemy.model.getPosition(), &scene);
        flyThrownCubes(cubes);
        const CubeHits hits = hitWithThrownCubes(cubes, enemy.box, 1.0);
        double damage = 0.0;
        for (int i = 0; i < hits.count; ++i) damage += hits.damage[i];
        HitBox enemyBox = enemy.box;
        if (turret.shotHitTest(&enemyBox, turret.getZeroStep())) damage += turret.takeHitDamage(1.0);
        updateCubeDrawFlags(cubes);
        showCubePictures(cubes, &scene);
        benchmark::DoNotOptimize(damage);
    }
    state.counters["messages"] = messageCount;
    state.counters["sceneModels"] = static_cast<double>(scene.getModels().size());
    setUserMessageSink(nullptr);
}
BENCHMARK(oneFrameOfSixFlyingCubesAndAFiringTurret);

}   // namespace
