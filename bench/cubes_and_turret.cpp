// One play frame of the circling cubes and the turret with all six cubes in flight and a turret
// whose shot is flying: flights, recalls, the six cube hit tests and the shot's, the draw flags,
// the pictures taken out of and into the scene and placed. Cubes that come back are lifted and
// thrown again and an ended turret is summoned again, as play would, so every frame does the
// same work.
#include <unistd.h>

#include <string>

#include <benchmark/benchmark.h>

#include "game/anima_turret.h"
#include "game/around_cubes.h"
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
        cubes.followPlayer(player);
        cubes.turnRing();
        for (int i = 0; i < AroundCubes::kSlots; ++i) {
            if (cubes.isThrown(i)) continue;
            cubes.addStock();
            cubes.throwCube(enemy.model.getPosition());
        }
        turret.summon(player, 1);
        turret.countFrames();
        turret.fire(enemy.model.getPosition());
        turret.updateShot();
        turret.expireShot(false);
        turret.syncBodyInScene(&scene);
        turret.syncShotInScene(&scene);
        cubes.updateThrown();
        cubes.recallCubes();
        double damage = 0.0;
        for (int i = 0; i < AroundCubes::kSlots; ++i) {
            HitBox enemyBox = enemy.box;
            if (cubes.cubeHitTest(i, &enemyBox, cubes.getZeroStep())) damage += cubes.takeHitDamage(1.0);
        }
        HitBox enemyBox = enemy.box;
        if (turret.shotHitTest(&enemyBox, turret.getZeroStep())) damage += turret.takeHitDamage(1.0);
        cubes.updateStockDrawFlags();
        cubes.updateThrownDrawFlags();
        cubes.syncPicturesInScene(&scene);
        cubes.placePictures();
        benchmark::DoNotOptimize(damage);
    }
    state.counters["messages"] = messageCount;
    state.counters["sceneModels"] = static_cast<double>(scene.getModels().size());
    setUserMessageSink(nullptr);
}
BENCHMARK(oneFrameOfSixFlyingCubesAndAFiringTurret);

}  // namespace
