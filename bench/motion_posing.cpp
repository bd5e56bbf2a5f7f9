// Posing the 20 joints of a character at one frame of a motion (goal: under 2 microseconds for
// all 20).
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "characters/motion_track.h"
#include "kit/scene/model.h"

namespace {

constexpr int kJoints = 20;

// Eight keys per joint of 6 to 10 frames, turning about a tilted axis, with every blending type
// that keeps the joint shown.
std::vector<MotionTrack> makeTracks()
{
    std::vector<MotionTrack> tracks(kJoints);
    for (int j = 0; j < kJoints; ++j) {
        for (int k = 0; k < 8; ++k) {
            const double a = 0.1 * (j + 1) * (k % 3 - 1);
            fk_Quaternion rotation;
            rotation.setEuler(a, -a / 2, a / 3);
            tracks[j].insertKey(rotation, fk_Vector(j, k, 0.5 * k), fk_Vector(1, 1 + 0.01 * k, 1),
                                6 + (j + k) % 5, k % 5, -1);
        }
    }
    return tracks;
}

void BM_PoseTwentyJoints(benchmark::State& state)
{
    const std::vector<MotionTrack> tracks = makeTracks();
    std::vector<std::unique_ptr<fk_Model>> joints;
    for (int j = 0; j < kJoints; ++j) joints.push_back(std::make_unique<fk_Model>());
    int length = 0;
    for (const MotionTrack& t : tracks) length = std::max(length, t.totalFrames(-1));

    int frame = 0;
    for (auto _ : state) {
        int shown = 0;
        for (int j = 0; j < kJoints; ++j) shown += tracks[j].applyFrame(frame, joints[j].get());
        benchmark::DoNotOptimize(shown);
        frame = frame + 1 < length ? frame + 1 : 0;
    }
    state.SetItemsProcessed(state.iterations() * kJoints);
}
BENCHMARK(BM_PoseTwentyJoints);

}  // namespace
