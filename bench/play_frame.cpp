// The whole play frame's logic with the game's real objects and data (no drawing): every step
// of the frame, both characters posed, the display composed. A seeded script of held keys walks,
// jumps, lifts, throws, swings and summons; a game that ends is restarted from its end screen, so
// the figures are of play frames, with the few end-screen and title passes counted apart.
//
// Also the display's composition of the play screen alone, with the real play scene listed.

#include <benchmark/benchmark.h>

#include <random>

#include "tests/game/fight_driver.h"

namespace {

using fight_test::Game;

// Holds the keys of the next frame; out of play, Enter and Z bring the next game.
void nextKeys(Game& g, std::mt19937& random, long& otherPasses) {
    g.keys.releaseAll();
    if (g.session.gameState != Play) {
        g.keys.holdSpecial(fight_test::EnterKey);
        g.keys.hold('Z');
        ++otherPasses;
        return;
    }
    static const char keys[] = {'C', 'V', 'X', 'Z', ' '};
    if (random() % 4 == 0) g.keys.hold(keys[random() % 5]);
    if (random() % 3 != 0) g.keys.holdSpecial(16 + static_cast<int>(random() % 4));
}

bool ready(benchmark::State& state, Game& g) {
    if (g.working.entered && g.playerCharacter.motions.size() == 12 && g.enemyCharacter.motions.size() == 4 &&
        fight_test::recordedMessages().empty())
        return true;
    state.SkipWithError("the data set did not load: build the data first");
    return false;
}

void BM_PlayFrameLogic(benchmark::State& state) {
    Game g;
    if (!ready(state, g)) return;
    g.startPlay();
    std::mt19937 random(5);
    long otherPasses = 0;
    for (int i = 0; i < 3000; ++i) {   // the first minute: every list grown
        nextKeys(g, random, otherPasses);
        g.pass();
    }
    otherPasses = 0;
    for (auto _ : state) {
        nextKeys(g, random, otherPasses);
        g.pass();
    }
    state.counters["notPlayPasses"] = static_cast<double>(otherPasses);
    state.counters["sceneModels"] = static_cast<double>(g.scene.getModels().size());
}
BENCHMARK(BM_PlayFrameLogic)->MinTime(2.0);

// The display's step of the play frame over the real play scene as it stands after a minute of
// play.
void BM_ComposePlayScreen(benchmark::State& state) {
    Game g;
    if (!ready(state, g)) return;
    g.startPlay();
    std::mt19937 random(5);
    long otherPasses = 0;
    for (int i = 0; i < 3000; ++i) {
        nextKeys(g, random, otherPasses);
        g.pass();
    }
    fk_World* scene = &g.scene;
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        g.hud.removeFromScene(scene);
        g.hud.drawIcons(scene);
        g.hud.drawHpGauges(g.player.getHpRate(), g.enemy.getHpRate(), scene);
        g.hud.drawStockGauges(frame % 7, 0, scene);
        g.hud.drawAnimaGauges((frame % 101) * 0.01, 0.0, scene);
        g.hud.drawScores(12345678, 0, scene);
        g.hud.drawTime(frame, scene);
        g.hud.drawCombo(frame % 5, scene);
        g.hud.drawHelp(scene);
    }
    state.counters["sceneModels"] = static_cast<double>(g.scene.getModels().size());
    state.counters["overlays"] = static_cast<double>(g.scene.getOverlays().size());
}
BENCHMARK(BM_ComposePlayScreen);

}  // namespace
