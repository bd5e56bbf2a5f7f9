// The whole play frame's logic with the game's real objects and data (no drawing): every step
// of the frame, both characters posed, the display composed. A seeded script of held keys walks,
// jumps, lifts, throws, swings and summons; a game that ends is restarted from its end screen, so
// the figures are of play frames, with the few end-screen and title passes counted apart.
//
// Also the display's composition of the play screen alone, with the real play scene listed.

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include "bench/fight_script.h"
#include "game/play_frame.h"
#include "tests/kit/display_allocations.h"

namespace {

using fight_script::nextKeys;
using fight_test::Game;

// The C++ allocations of the play frames are counted too (not those of the other passes, where
// a restart may build what it needs).
void BM_PlayFrameLogic(benchmark::State& state) {
    Game g;
    std::mt19937 random(5);
    if (!fight_script::readyAfterFirstMinute(state, g, random)) return;
    long otherPasses = 0, playPasses = 0, allocations = 0;
    for (auto _ : state) {
        nextKeys(g, random, otherPasses);
        if (g.session.gameState == GameState::Play) {
            display_test::countAllocations(true);
            g.pass();
            display_test::countAllocations(false);
            allocations += display_test::allocationCount();
            ++playPasses;
        } else {
            g.pass();
        }
    }
    state.counters["notPlayPasses"] = static_cast<double>(otherPasses);
    state.counters["allocations_per_frame"] = playPasses > 0 ? static_cast<double>(allocations) / playPasses : 0.0;
    state.counters["sceneModels"] = static_cast<double>(g.scene.getModels().size());
}
BENCHMARK(BM_PlayFrameLogic)->MinTime(2.0);

// The same play frames with the script's keys and then disturb() run, untimed, before each pass.
template <typename Disturb>
void timePlayFramesAfter(benchmark::State& state, Disturb disturb) {
    Game g;
    std::mt19937 random(5);
    if (!fight_script::readyAfterFirstMinute(state, g, random)) return;
    long otherPasses = 0;
    for (auto _ : state) {
        state.PauseTiming();
        nextKeys(g, random, otherPasses);
        disturb();
        state.ResumeTiming();
        g.pass();
    }
    state.counters["notPlayPasses"] = static_cast<double>(otherPasses);
}

// The same play frames as the real loop finds its caches: between two passes the game draws and
// swaps, which sweeps through megabytes of vertices, pictures and pixels. Here an untimed sweep
// through a buffer of the given size in MiB stands in for the drawing before each pass. A fixed
// number of passes, so that every run times the same frames of the script.
void BM_PlayFrameLogicAfterDrawing(benchmark::State& state) {
    std::vector<unsigned char> drawing(static_cast<size_t>(state.range(0)) << 20);
    unsigned char seen = 0;
    timePlayFramesAfter(state, [&] {
        for (size_t i = 0; i < drawing.size(); i += 64) seen = static_cast<unsigned char>(seen + ++drawing[i]);
    });
    benchmark::DoNotOptimize(seen);
}
BENCHMARK(BM_PlayFrameLogicAfterDrawing)->Arg(4)->Arg(32)->Iterations(5000);

// The same play frames as the real loop's logic finds its caches after the swap, where the main
// thread waits about 2 ms for the software renderer's own threads: on a virtual machine a
// processor left idle for milliseconds may come back with its caches emptied (on ours, 64 KiB
// read after a 3 ms sleep took four times as long as back to back). Here an untimed sleep of the
// given number of microseconds before each pass. A fixed number of passes, as above.
void BM_PlayFrameLogicAfterIdle(benchmark::State& state) {
    const std::chrono::microseconds idle(state.range(0));
    timePlayFramesAfter(state, [&] { std::this_thread::sleep_for(idle); });
}
BENCHMARK(BM_PlayFrameLogicAfterIdle)->Arg(2000)->Iterations(2000);

// The display's step of the play frame over the real play scene as it stands after a minute of
// play.
void BM_ComposePlayScreen(benchmark::State& state) {
    Game g;
    std::mt19937 random(5);
    if (!fight_script::readyAfterFirstMinute(state, g, random)) return;
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        drawPlayScreen(
            g.hud,
            {g.player.getHpRate(), g.enemy.getHpRate(), frame % 7, (frame % 101) * 0.01, 12345678, frame, frame % 5},
            &g.scene);
    }
    state.counters["sceneModels"] = static_cast<double>(g.scene.getModels().size());
    state.counters["overlays"] = static_cast<double>(g.scene.getOverlays().size());
}
BENCHMARK(BM_ComposePlayScreen);

}   // namespace
