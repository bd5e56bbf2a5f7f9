// The seeded script of held keys the play benchmarks drive the real game with (through the fight
// driver): it walks, jumps, lifts, throws, swings and summons; out of play, Enter and Z bring the
// next game, so a game that ends is followed by another.
#pragma once

#include <benchmark/benchmark.h>

#include <random>

#include "tests/game/fight_driver.h"

namespace fight_script {

using fight_test::Game;

// Holds the keys of the next frame; counts the passes that are not play frames.
inline void nextKeys(Game& g, std::mt19937& random, long& otherPasses) {
    g.keys.releaseAll();
    if (g.session.gameState != GameState::Play) {
        g.keys.holdSpecial(FK_ENTER);
        g.keys.hold('Z');
        ++otherPasses;
        return;
    }
    static const char keys[] = {'C', 'V', 'X', 'Z', ' '};
    if (random() % 4 == 0) g.keys.hold(keys[random() % 5]);
    if (random() % 3 != 0) g.keys.holdSpecial(FK_LEFT + static_cast<int>(random() % 4));
}

// Whether the whole data set loaded; skips the benchmark when not.
inline bool ready(benchmark::State& state, Game& g) {
    if (g.working.entered && g.playerCharacter.motions.size() == 12 && g.enemyCharacter.motions.size() == 4 &&
        fight_test::recordedMessages().empty())
        return true;
    state.SkipWithError("the data set did not load: build the data first");
    return false;
}

// From the title into play, then the first minute of the script (every list grown).
inline void playFirstMinute(Game& g, std::mt19937& random) {
    g.startPlay();
    long otherPasses = 0;
    for (int i = 0; i < 3000; ++i) {
        nextKeys(g, random, otherPasses);
        g.pass();
    }
}

// ready, then playFirstMinute: false, with the benchmark skipped, when the data set did not load.
inline bool readyAfterFirstMinute(benchmark::State& state, Game& g, std::mt19937& random) {
    if (!ready(state, g)) return false;
    playFirstMinute(g, random);
    return true;
}

}   // namespace fight_script
