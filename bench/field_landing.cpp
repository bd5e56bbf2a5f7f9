#include <benchmark/benchmark.h>

#include <cmath>

#include "game/field.h"
#include "tests/game/floor_fixtures.h"
#include "tests/game/in_data_folder.h"

namespace {

// The floor of the data set when the bench runs beside it (from the build's bench folder or
// with QUORVANE_BINARY_DIR set); elsewhere its pictures are missing, which the landing test
// does not look at.
Field& floorField() {
    static Field* field = [] {
        InDataFolder folder;
        return new Field;   // which sets up the palette
    }();
    return *field;
}

// One frame of the player walking on the floor by the play frame's runs: its step gathered, the
// floor's landing test on it, the step applied. The landing test is the most of it. The player
// walks back and forth across the middle of the floor, turned to its heading, so its box is
// oblique to the cubes.
void landingTestOfAWalkingPlayer(benchmark::State& state) {
    Field& field = floorField();
    field.restoreCubes();
    PlayerOnFloor walker;
    while (walker.position().z > -170) walker.frame(field, {0, 0, -1});   // to the middle
    fk_Vector heading(1, 0, -0.3);
    heading.normalize();
    int landings = 0;
    for (auto _ : state) {
        walker.frame(field, heading);
        landings += walker.landed;
        const fk_Vector p = walker.position();
        if ((p.x > 150 && heading.x > 0) || (p.x < -150 && heading.x < 0)) heading = heading * -1.0;
    }
    if (landings != static_cast<int>(state.iterations())) state.SkipWithError("the player left the floor");
    state.counters["passes"] = field.horizontalPasses + field.verticalPasses;
}
BENCHMARK(landingTestOfAWalkingPlayer);

// The worst frame: the player's box sinking beside an edge cube and walking back into its side,
// which runs both groups of passes to their cap. The frame before it, which leaves the cubes'
// boxes as that walk does, is not timed.
void landingTestOfALongSideContact(benchmark::State& state) {
    Field& field = floorField();
    field.restoreCubes();
    BodyAt body(long_side_contact::sinking);
    for (auto _ : state) {
        state.PauseTiming();
        fk_Vector leaving = long_side_contact::leavingStep();
        landOnce(field, long_side_contact::onTheEdge, &leaving);
        fk_Vector step = long_side_contact::sinkingStep();
        HitBox copy = body.box;
        state.ResumeTiming();
        benchmark::DoNotOptimize(field.landingHitTest(&copy, &step));
        if (field.horizontalPasses != Field::kMaxPasses) state.SkipWithError("the contact did not reach the cap");
    }
}
BENCHMARK(landingTestOfALongSideContact)->Unit(benchmark::kMicrosecond);

}   // namespace
