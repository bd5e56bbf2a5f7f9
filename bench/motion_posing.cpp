// Posing the game's two characters, every joint of both, at one frame of a motion each (goal,
// with one playback frame for both: under 5 microseconds). The swordsman steps through his
// twelve motions and the rock creature through its four, a frame further on each iteration.
#include <algorithm>

#include <benchmark/benchmark.h>

#include "bench/real_characters.h"

namespace {

void BM_PoseTwoCharacters(benchmark::State& state) {
    static real_characters::Pair pair;
    if (!pair.loaded) {
        state.SkipWithError("the characters of the data set did not read");
        return;
    }
    CharacterModel* models[2] = {&pair.player, &pair.enemy};
    int motion[2] = {0, 0}, frame[2] = {0, 0};
    for (auto _ : state) {
        for (int c = 0; c < 2; ++c) {
            CharacterModel& m = *models[c];
            m.applyMotionFrame(motion[c], frame[c]);
            if (++frame[c] > m.motionLength[motion[c]]) {
                frame[c] = 0;
                motion[c] = (motion[c] + 1) % static_cast<int>(m.motions.size());
            }
        }
        benchmark::DoNotOptimize(pair.player.jointModels.front());
    }
    state.SetItemsProcessed(state.iterations() * (pair.player.jointCount + pair.enemy.jointCount));
    state.counters["joints"] = pair.player.jointCount + pair.enemy.jointCount;
}
BENCHMARK(BM_PoseTwoCharacters);

}   // namespace
