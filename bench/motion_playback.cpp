// Reading the swordsman's twelve motion files, and one frame of playback for the game's two
// characters (goal: under 5 microseconds).
#include <string>

#include <benchmark/benchmark.h>

#include "bench/real_characters.h"

namespace {

// Built on the first call and shared by both benchmarks, so playback keeps advancing the same two
// characters on every run that reuses them.
real_characters::Pair& pair() {
    static real_characters::Pair loaded;
    return loaded;
}

void BM_ReadTwelveMotions(benchmark::State& state) {
    if (!pair().loaded) {
        state.SkipWithError("the characters of the data set did not read");
        return;
    }
    // The model and its setup are read once, outside the timed loop, so only the motion files are
    // timed.
    CharacterModel model;
    if (!model.readMQO("vevodi/vevodi.mqo") || !model.readFKC("vevodi/vevodi_setup.fkc")) {
        state.SkipWithError("the swordsman's model did not read");
        return;
    }
    for (auto _ : state) {
        // Each iteration empties the three motion lists, so every pass reads all motions from an
        // empty start.
        model.motions.clear();
        model.motionFrame.clear();
        model.motionLength.clear();
        if (!real_characters::loadPlayerMotions(model)) {
            state.SkipWithError("a motion file of the data set did not read");
            return;
        }
    }
    // One item per motion file read: iterations times kPlayerMotions.
    state.SetItemsProcessed(state.iterations() * real_characters::kPlayerMotions);
}
BENCHMARK(BM_ReadTwelveMotions)->Unit(benchmark::kMillisecond);

// Both characters play a motion each and switch every 90 frames, as the play frame does.
void BM_PlaybackFrameTwoCharacters(benchmark::State& state) {
    if (!pair().loaded) {
        state.SkipWithError("the characters of the data set did not read");
        return;
    }
    CharacterModel& player = pair().player;
    CharacterModel& enemy = pair().enemy;
    int frame = 0, motion = 0;
    for (auto _ : state) {
        bool played = player.advanceMotion(motion % real_characters::kPlayerMotions);
        // The enemy's call stands first in the &&, so it runs even when the player's returned
        // false.
        played = enemy.advanceMotion(motion % real_characters::kEnemyMotions) && played;
        benchmark::DoNotOptimize(played);
        // Each 90 iterations moves both characters on one motion; after 180 iterations, motion is
        // 2.
        if (++frame == 90) {
            frame = 0;
            ++motion;
        }
    }
    state.counters["joints"] = player.jointCount + enemy.jointCount;
}
BENCHMARK(BM_PlaybackFrameTwoCharacters);

}   // namespace
