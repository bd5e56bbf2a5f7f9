// One test of two oriented boxes by their 15 separating axes (goal: under 100 ns): two boxes
// turned about different axes that overlap, so that every axis is tried, and two that the
// first axis already separates. Boxes keep what they work out from their placement while it
// stays the same, as the floor's cubes do; the two partner variants show the cost when the
// other box stands elsewhere or is turned otherwise at every test (it follows one of two models
// in turn).
#include <benchmark/benchmark.h>

#include "game/hit_box.h"
#include "kit/scene/model.h"

namespace {

struct TwoBoxes {
    fk_Model a, b;
    HitBox boxA, boxB;
    // b stands at `offset` from a; both are turned so that no axis of one lies along the other's.
    explicit TwoBoxes(const fk_Vector& offset) {
        a.glPlaceAt(0.0, 0.0, 0.0);
        a.glVecUpvec(fk_Vector(0.3, 0.2, 1.0), fk_Vector(0.1, 1.0, -0.2));
        b.glPlaceAt(offset);
        b.glVecUpvec(fk_Vector(1.0, -0.4, 0.5), fk_Vector(0.3, 0.8, 0.2));
        boxA.setSize(10.0, 45.0, 10.0);   // the player's body
        boxB.setSize(45.0, 10.0, 45.0);   // a floor cube
        boxA.setModel(&a);
        boxB.setModel(&b);
    }
};

void BM_BoxTestAllAxes(benchmark::State& state) {
    TwoBoxes boxes(fk_Vector(4.0, -20.0, 3.0));
    fk_Vector out;
    if (!boxes.boxA.overlaps(&boxes.boxB, &out)) {
        state.SkipWithError("the boxes meant to overlap do not");
        return;
    }
    for (auto _ : state) {
        const bool hit = boxes.boxA.overlaps(&boxes.boxB, &out);
        benchmark::DoNotOptimize(hit);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_BoxTestAllAxes);

void BM_BoxTestSeparatesEarly(benchmark::State& state) {
    TwoBoxes boxes(fk_Vector(0.0, 0.0, 0.0));
    // Far out along a's first axis, so that axis separates them.
    boxes.boxA.updateFromModel();
    boxes.b.glPlaceAt(boxes.boxA.getAxis(0) * 200.0);
    fk_Vector out;
    if (boxes.boxA.overlaps(&boxes.boxB, &out) || boxes.boxA.getSeparatingAxis() != 0) {
        state.SkipWithError("the boxes meant to part on the first axis do not");
        return;
    }
    for (auto _ : state) {
        const bool hit = boxes.boxA.overlaps(&boxes.boxB, &out);
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_BoxTestSeparatesEarly);

// boxB follows a and a second model in turn, placed by `place` from the first.
template <typename Place>
void allAxesWithChangingPartner(benchmark::State& state, Place place) {
    TwoBoxes boxes(fk_Vector(4.0, -20.0, 3.0));
    fk_Model second;
    place(boxes.b, second);
    fk_Model* partners[2] = {&boxes.b, &second};
    fk_Vector out;
    for (fk_Model* partner : partners) {
        boxes.boxB.setModel(partner);
        if (!boxes.boxA.overlaps(&boxes.boxB, &out)) {
            state.SkipWithError("a partner meant to overlap does not");
            return;
        }
    }
    int turn = 0;
    for (auto _ : state) {
        boxes.boxB.setModel(partners[turn]);
        turn ^= 1;
        const bool hit = boxes.boxA.overlaps(&boxes.boxB, &out);
        benchmark::DoNotOptimize(hit);
        benchmark::DoNotOptimize(out);
    }
}

void BM_BoxTestAllAxesMovingPartner(benchmark::State& state) {
    allAxesWithChangingPartner(state, [](const fk_Model& first, fk_Model& second) {
        second.glPlaceAt(first.getPosition() + fk_Vector(0.5, 0.25, -0.5));
        second.glVecUpvec(first.getDirection(), first.getUpVector());
    });
}
BENCHMARK(BM_BoxTestAllAxesMovingPartner);

void BM_BoxTestAllAxesTurningPartner(benchmark::State& state) {
    allAxesWithChangingPartner(state, [](const fk_Model& first, fk_Model& second) {
        second.glPlaceAt(first.getPosition());
        second.glVecUpvec(fk_Vector(0.9, -0.5, 0.6), fk_Vector(0.2, 0.9, 0.3));
    });
}
BENCHMARK(BM_BoxTestAllAxesTurningPartner);

}   // namespace
