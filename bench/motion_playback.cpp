// Reading a twelve-motion set of a 20-joint character, and one frame of playback for two
// characters (goal: under 5 microseconds).
#include <cstdlib>

#include <benchmark/benchmark.h>

#include "bench/motion_fixtures.h"
#include "characters/character_model.h"

namespace {

const motion_bench::Files& files()
{
    static const motion_bench::Files written = motion_bench::writeFiles();
    return written;
}

bool loadFigure(CharacterModel& model)
{
    if (!model.readMQO(files().model)) return false;
    for (const std::string& motion : files().motions)
        if (!model.readFKM(motion)) return false;
    return true;
}

void BM_ReadTwelveMotions(benchmark::State& state)
{
    CharacterModel model;
    if (!model.readMQO(files().model)) {
        state.SkipWithError("the benchmark's model file did not read");
        return;
    }
    for (auto _ : state) {
        model.motions.clear();
        model.motionFrame.clear();
        model.motionLength.clear();
        bool read = true;
        for (const std::string& motion : files().motions) read = model.readFKM(motion) && read;
        if (!read) {
            state.SkipWithError("a benchmark motion file did not read");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * motion_bench::kMotionCount);
}
BENCHMARK(BM_ReadTwelveMotions)->Unit(benchmark::kMillisecond);

// Both characters play a motion each and switch every 90 frames, as the game's play frame does.
void BM_PlaybackFrameTwoCharacters(benchmark::State& state)
{
    CharacterModel player, enemy;
    if (!loadFigure(player) || !loadFigure(enemy)) {
        state.SkipWithError("the benchmark's files did not read");
        return;
    }
    int frame = 0, motion = 0;
    for (auto _ : state) {
        bool played = player.advanceMotion(motion);
        played = enemy.advanceMotion((motion + 5) % motion_bench::kMotionCount) && played;
        benchmark::DoNotOptimize(played);
        if (++frame == 90) {
            frame = 0;
            motion = (motion + 1) % motion_bench::kMotionCount;
        }
    }
}
BENCHMARK(BM_PlaybackFrameTwoCharacters);

}  // namespace
