// Frame time of the real play scene under Mesa's software renderer at 800 x 450: the game built
// by the fight driver from the data set (floor, both characters posed, background box, circling
// cubes, turret, bars, the play display), played by the seeded key script, drawn and finished
// (glFinish) once per iteration (goal: under 5 ms with llvmpipe's default threads; the report
// runs it again with LP_NUM_THREADS=1).
//
// Between two timed frames, untimed, the game plays one pass (more when a game has ended, until
// play is on again), with a stock of three cubes and a standing turret kept up, so that every
// frame drawn is a play frame with everything of the fight on the screen.
//
// BM_RenderPlaySceneLeavingOut draws the same frames with one part of the scene left out of the
// drawing (its models' draw flags 0 for that frame only, the play untouched): /1 the background
// box's six panels, /2 the floor's 81 blocks. The difference from BM_RenderPlayScene is what
// that part costs a frame.

#include <X11/Xlib.h>

#include <benchmark/benchmark.h>

#include <FL/Fl.H>

#include <cstdlib>
#include <random>
#include <string>

#include "bench/fight_script.h"
#include "kit/gl/gl_headers.h"
#include "kit/gl/gpu_cache.h"
#include "kit/gl/renderer.h"

namespace {

using fight_test::Game;

bool displayAvailable() {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) return false;
    Display* d = XOpenDisplay(name);
    if (!d) return false;
    XCloseDisplay(d);
    return true;
}

// The play pass before the next drawn frame, with cubes in stock and a turret standing; false
// when play did not come back within a minute of passes.
bool playOnePass(Game& g, std::mt19937& random, long& otherPasses) {
    for (int pass = 0; pass < 3600; ++pass) {
        if (g.session.gameState == GameState::Play) {
            // A slot whose cube is flying takes no stock: three tries at most.
            for (int i = 0; i < 3 && g.aroundCubes.getStockCount() < 3; ++i) g.aroundCubes.addStock();
            if (!g.turret.isActive()) g.turret.summon(g.player.getPosition(), 1);
        }
        fight_script::nextKeys(g, random, otherPasses);
        g.pass();
        if (g.session.gameState == GameState::Play) return true;
    }
    return false;
}

enum class LeftOut { Nothing = 0, Background = 1, FloorBlocks = 2 };

// Draws one frame with the part left out, its models' draw flags given back afterwards.
void drawFrame(Game& g, LeftOut part) {
    fk_Model* models = part == LeftOut::Background ? g.field.panelModels : g.field.cubeModels;
    const int count = part == LeftOut::Background ? Field::kPanelCount : Field::kCubeCount;
    unsigned int flags[Field::kCubeCount] = {};
    if (part != LeftOut::Nothing)
        for (int i = 0; i < count; ++i) {
            flags[i] = models[i].getDrawFlags();
            models[i].setDrawFlags(0);
        }
    g.sceneWindow.redraw();
    Fl::flush();
    g.sceneWindow.make_current();
    glFinish();
    if (part != LeftOut::Nothing)
        for (int i = 0; i < count; ++i) models[i].setDrawFlags(flags[i]);
}

void renderPlayScene(benchmark::State& state, LeftOut part) {
    if (!displayAvailable()) {
        state.SkipWithError("no X display (set DISPLAY, e.g. under xvfb-run)");
        return;
    }
    Game g;
    if (!fight_script::ready(state, g)) return;
    if (!g.showAndDraw()) {
        state.SkipWithError("the scene window was never drawn");
        return;
    }
    std::mt19937 random(5);
    fight_script::playFirstMinute(g, random);
    long otherPasses = 0;
    // Everything uploaded before the first timed frame.
    bool playing = playOnePass(g, random, otherPasses);
    g.sceneWindow.redraw();
    Fl::flush();
    const unsigned long drawsBefore = fk_Renderer::modelFaceDrawCount();
    const unsigned long repeatsBefore = fk_Renderer::skippedRepeatCount();
    const unsigned long uploadsBefore = fk_GpuCache::uploadCount();
    for (auto _ : state) {
        state.PauseTiming();
        playing = playing && playOnePass(g, random, otherPasses);
        state.ResumeTiming();
        if (!playing) {
            state.SkipWithError(
                ("play did not come back; the game stays in state " + std::to_string(g.session.gameState)).c_str());
            break;
        }
        drawFrame(g, part);
    }
    // Per drawn frame: models whose faces went to GL, models the renderer left out as exact
    // repeats of the model before them (the floor's pictures after the first), and shapes or
    // pictures sent to GL again.
    const double frames = state.iterations() > 0 ? static_cast<double>(state.iterations()) : 1.0;
    state.counters["modelDraws"] = static_cast<double>(fk_Renderer::modelFaceDrawCount() - drawsBefore) / frames;
    state.counters["repeatsLeftOut"] = static_cast<double>(fk_Renderer::skippedRepeatCount() - repeatsBefore) / frames;
    state.counters["uploads"] = static_cast<double>(fk_GpuCache::uploadCount() - uploadsBefore) / frames;
    state.counters["sceneModels"] = static_cast<double>(g.scene.getModels().size());
    state.counters["overlays"] = static_cast<double>(g.scene.getOverlays().size());
    const char* threads = std::getenv("LP_NUM_THREADS");
    state.counters["LP_NUM_THREADS"] = threads && *threads ? std::atof(threads) : -1.0;   // -1: default
}
void BM_RenderPlayScene(benchmark::State& state) { renderPlayScene(state, LeftOut::Nothing); }
BENCHMARK(BM_RenderPlayScene)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_RenderPlaySceneLeavingOut(benchmark::State& state) {
    renderPlayScene(state, static_cast<LeftOut>(state.range(0)));
}
BENCHMARK(BM_RenderPlaySceneLeavingOut)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}   // namespace
