// Composing the play screen as the play frame does at its end: every sprite out of the overlay,
// then the visible ones back in, with 0, 200 or 400 other models listed in the scene (the floor's
// cubes, the characters' meshes, the bars). The sprites need no pictures for this: the work is
// the scene's list keeping, the same for a sprite with or without one.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "game/hud.h"
#include "game/user_message.h"
#include "kit/scene/model.h"
#include "kit/scene/world.h"
#include "kit/shape/block.h"

namespace {

void ignoreMessage(const std::string&) {}

void composePlayScreen(Hud& hud, fk_World& scene, int pass) {
    hud.removeFromScene(&scene);
    hud.drawIcons(&scene);
    hud.drawHpGauges(0.8, 0.6, &scene);
    hud.drawStockGauges(pass % 7, 0, &scene);
    hud.drawAnimaGauges(0.01 * (pass % 101), 0.0, &scene);
    hud.drawScores(12345678, 0, &scene);
    hud.drawTime(pass * 137, &scene);
    hud.drawCombo(pass % 40, &scene);
    hud.drawHelp(&scene);
}

void playScreenWithOtherModelsListed(benchmark::State& state) {
    setUserMessageSink(ignoreMessage);   // pictures the working folder lacks are no matter here
    fk_Block box(45.0, 45.0, 45.0);
    fk_Model camera;
    fk_World scene;
    scene.setCamera(&camera);
    std::vector<std::unique_ptr<fk_Model>> others;
    for (int i = 0; i < state.range(0); ++i) {
        others.push_back(std::make_unique<fk_Model>(&box));
        scene.addModel(others.back().get());
    }
    auto hud = std::make_unique<Hud>();
    hud->addToScene(&scene, nullptr);   // listed as at start-up; no window to hang them in
    int pass = 0;
    for (auto _ : state) {
        composePlayScreen(*hud, scene, pass++);
        // The drawing walks the list once a frame.
        benchmark::DoNotOptimize(scene.getOverlays().data());
    }
    state.counters["overlays"] = static_cast<double>(scene.getOverlays().size());
    hud.reset();
    setUserMessageSink(nullptr);
}
BENCHMARK(playScreenWithOtherModelsListed)->Arg(0)->Arg(200)->Arg(400);

}   // namespace
