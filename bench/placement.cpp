#include <benchmark/benchmark.h>

#include "kit/scene/model.h"

namespace {

// Twenty models, each one step ahead of and slightly turned from its parent, like a long joint
// chain.
struct Chain {
    fk_Model models[20];
    Chain() {
        for (int i = 0; i < 20; ++i) {
            models[i].glPlaceAt(0.0, 1.0, -2.0);
            models[i].loFocus(0.1, 0.05, -0.8);
            if (i > 0) models[i].setParent(&models[i - 1], false);
        }
        models[0].setScale(1.5);
    }
    const fk_Model& last() const { return models[19]; }
};

void globalPositionOfTheLastOfTwentyModels(benchmark::State& state) {
    Chain chain;
    for (auto _ : state) benchmark::DoNotOptimize(chain.last().getGlobalPosition());
}
BENCHMARK(globalPositionOfTheLastOfTwentyModels);

void globalMatrixOfTheLastOfTwentyModels(benchmark::State& state) {
    Chain chain;
    double matrix[16];
    for (auto _ : state) {
        chain.last().getGlobalMatrix(matrix);
        benchmark::DoNotOptimize(matrix);
    }
}
BENCHMARK(globalMatrixOfTheLastOfTwentyModels);

// The same after the root moves every time: the whole chain is worked out again, as it is for a
// character whose root walks each frame.
void globalMatrixOfTheLastOfTwentyModelsAfterTheRootMoved(benchmark::State& state) {
    Chain chain;
    double matrix[16];
    double step = 0.5;
    for (auto _ : state) {
        chain.models[0].glMoveBy(step, 0.0, 0.0);
        step = -step;
        chain.last().getGlobalMatrix(matrix);
        benchmark::DoNotOptimize(matrix);
    }
}
BENCHMARK(globalMatrixOfTheLastOfTwentyModelsAfterTheRootMoved);

void turnAndMoveOneModel(benchmark::State& state) {
    fk_Model model;
    for (auto _ : state) {
        model.loFocus(0.1, 0.0, -0.8);
        model.loMoveBy(0.0, 0.0, -1.0);
        benchmark::DoNotOptimize(model.getDirection());
    }
}
BENCHMARK(turnAndMoveOneModel);

}   // namespace
