#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <string>

#include "game/field.h"
#include "game/user_message.h"
#include "tests/game/floor_walker.h"
#include "tests/tools/data_folder.h"

namespace {

void ignoreMessage(const std::string&) {}

// The floor of the data set when the bench runs beside it (from the build's bench folder or
// with QUORVANE_BINARY_DIR set); elsewhere its pictures are missing, which the landing test
// does not look at.
Field& floorField() {
    static Field* field = [] {
        setUserMessageSink(ignoreMessage);
        if (::chdir(dataFolder().c_str()) != 0) {
            // stay where we are
        }
        return new Field;
    }();
    return *field;
}

// One frame's landing test of a player's body walking on the floor: a unit walking step and
// one frame of gravity from standing, cut by the floor, then applied (the horizontal part
// scaled by 1.5). The body walks back and forth across the middle of the floor, turned to its
// heading, so its box is oblique to the cubes.
void landingTestOfAWalkingPlayer(benchmark::State& state) {
    Field& field = floorField();
    field.restoreCubes();
    FloorWalker walker({-150, 22.5 + 1e-8, -170});
    fk_Vector heading(1, 0, -0.3);
    heading.normalize();
    walker.body.glVec(heading);
    for (int f = 0; f < 5; ++f) walker.frame(field, heading);   // settle on the floor
    int landings = 0;
    for (auto _ : state) {
        fk_Vector step = heading;
        step.y = -0.1666;
        HitBox copy = walker.box;
        landings += field.landingHitTest(&copy, &step);
        step.x *= 1.5;
        step.z *= 1.5;
        walker.body.glMoveBy(step);
        const fk_Vector p = walker.body.getPosition();
        if ((p.x > 150 && heading.x > 0) || (p.x < -150 && heading.x < 0)) {
            const fk_Vector turned(-heading.x, 0, -heading.z);
            heading = turned;
            walker.body.glVec(heading);
        }
    }
    if (landings != static_cast<int>(state.iterations())) state.SkipWithError("the body left the floor");
    state.counters["passes"] = field.horizontalPasses + field.verticalPasses;
}
BENCHMARK(landingTestOfAWalkingPlayer);

// The worst frame: a body sinking beside an edge cube and walking back into its side, which
// runs both groups of passes to their cap. The 27 frames that lead there are not timed.
void landingTestOfALongSideContact(benchmark::State& state) {
    Field& field = floorField();
    field.restoreCubes();
    const fk_Vector out(1, 0, 1), back(1, 0, -1);
    for (auto _ : state) {
        state.PauseTiming();
        FloorWalker walker;
        for (int f = 0; f < 27; ++f) {
            walker.frame(field, f < 26 ? out : back);
            walker.body.glVec(0, 0, -1);
        }
        fk_Vector step = back;
        step.normalize();
        step.y = walker.velocity.y - 0.1666;
        HitBox copy = walker.box;
        state.ResumeTiming();
        benchmark::DoNotOptimize(field.landingHitTest(&copy, &step));
        if (field.horizontalPasses != Field::MaxPasses) state.SkipWithError("the contact did not reach the cap");
    }
}
BENCHMARK(landingTestOfALongSideContact)->Unit(benchmark::kMicrosecond);

}  // namespace
