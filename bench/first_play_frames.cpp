// The first frames of play as the player meets them: a fresh game (its own scene window and GL
// context, so nothing of an earlier run is ready) draws the title, then starts play, and the
// longest of its first ten play frames is timed (drawn and finished, glFinish). Argument 0: the
// frames draw as they come, uploading and building what they first need; argument 1: the window
// made everything ready while the title showed, as the game's loop does (its time is the counter
// prepareMs). Under Mesa's llvmpipe a combination of drawing states is compiled the first time it
// is drawn, and a picture is copied when it is first uploaded.

#include <benchmark/benchmark.h>

#include <FL/Fl.H>

#include <algorithm>
#include <chrono>
#include <memory>

#include "bench/fight_script.h"
#include "kit/gl/gl_headers.h"

namespace {

using fight_test::Game;
using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double drawFrame(Game& g) {
    const Clock::time_point start = Clock::now();
    g.sceneWindow.redraw();
    Fl::flush();
    g.sceneWindow.make_current();
    glFinish();
    return millisecondsSince(start);
}

void BM_FirstPlayFrames(benchmark::State& state) {
    const bool prepare = state.range(0) == 1;
    double prepareMs = 0.0;
    for (auto _ : state) {
        auto g = std::make_unique<Game>();
        if (!fight_script::ready(state, *g)) return;
        g->showAndDraw();
        g->pass();
        drawFrame(*g);
        if (prepare) {
            const Clock::time_point start = Clock::now();
            g->sceneWindow.prepareEverything();
            g->sceneWindow.make_current();
            glFinish();
            prepareMs += millisecondsSince(start);
        }
        g->startPlay();
        double longest = 0.0;
        for (int frame = 0; frame < 10; ++frame) {
            longest = std::max(longest, drawFrame(*g));
            g->keys.holdSpecial(FK_UP);
            g->pass();
        }
        state.SetIterationTime(longest / 1000.0);
    }
    if (prepare) state.counters["prepareMs"] = prepareMs / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FirstPlayFrames)->Arg(0)->Arg(1)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}   // namespace
