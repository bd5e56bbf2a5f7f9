// What the scene window's check for an unchanged picture costs on the real game's scenes (the
// fight driver with the data set): reading the play scene into a record after a drawn frame,
// comparing a play scene that did not change with its record (the whole of it is read), and a
// whole pass of the title that stands still: the title's logic and the frame asked for, which
// the window leaves undrawn.

#include <benchmark/benchmark.h>

#include <FL/Fl.H>

#include <random>

#include "bench/fight_script.h"
#include "kit/gl/frame_record.h"

namespace {

using fight_test::Game;

constexpr int Width = 800, Height = 450;

void BM_RecordPlayScene(benchmark::State& state) {
    Game g;
    std::mt19937 random(5);
    if (!fight_script::readyAfterFirstMinute(state, g, random)) return;
    fk_FrameRecord record;
    for (auto _ : state) record.take(&g.scene, Width, Height, Width, Height);
    state.counters["sceneModels"] = static_cast<double>(g.scene.getModels().size());
    state.counters["overlays"] = static_cast<double>(g.scene.getOverlays().size());
}
BENCHMARK(BM_RecordPlayScene);

void BM_MatchStillPlayScene(benchmark::State& state) {
    Game g;
    std::mt19937 random(5);
    if (!fight_script::readyAfterFirstMinute(state, g, random)) return;
    fk_FrameRecord record;
    record.take(&g.scene, Width, Height, Width, Height);
    bool same = true;
    for (auto _ : state) same = record.matches(&g.scene, Width, Height, Width, Height) && same;
    if (!same) state.SkipWithError("the unchanged scene did not match its record");
}
BENCHMARK(BM_MatchStillPlayScene);

// The title's pass as the main loop runs it while the title stands still, drawing nothing.
void BM_StillTitlePass(benchmark::State& state) {
    Game g;
    if (!fight_script::ready(state, g)) return;
    g.showAndDraw();
    g.pass();
    g.sceneWindow.requestFrame(true);
    Fl::check();
    long drawn = 0;
    for (auto _ : state) {
        g.pass();
        g.sceneWindow.requestFrame(true);
        drawn += g.sceneWindow.damage() != 0;
        Fl::check();
    }
    if (drawn > 0) state.SkipWithError("the still title was drawn again");
    state.counters["overlays"] = static_cast<double>(g.scene.getOverlays().size());
}
BENCHMARK(BM_StillTitlePass);

}   // namespace
