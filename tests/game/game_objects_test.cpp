// The record that builds the whole game, as the entry point and the fight driver build it: what
// start-up leaves behind for the loop, built with no display at all.
#include "game/game_objects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "kit/scene/material.h"
#include "tests/game/fight_driver.h"
#include "tests/game/timing_log.h"
#include "tests/kit/math_expect.h"

namespace {

using fight_test::Game;

bool sameColour(const fk_Color& a, const fk_Color& b) {
    for (int k = 0; k < 4; ++k)
        if (a.col[k] != b.col[k]) return false;
    return true;
}

// Nothing in start-up opens the display: the windows are built but neither shown nor drawn, so
// tests build the whole game without an X server.
TEST(GameObjects, StartUpNeedsNoDisplay) {
    ASSERT_EQ(unsetenv("DISPLAY"), 0);
    Game g;
    ASSERT_TRUE(g.working.entered);
    EXPECT_TRUE(fight_test::recordedMessages().empty()) << fight_test::recordedMessages().front();
    GameObjects& game = g.objects;
    EXPECT_FALSE(game.topWindow.shown());
    EXPECT_FALSE(game.sceneWindow.shown());
    EXPECT_FALSE(game.sceneWindow.hasBeenDrawn());
    EXPECT_EQ(g.pass(), true) << "the title's pass runs headless too";
    EXPECT_EQ(g.session.gameState, GameState::Title);
}

// The timing log on the record's own stream.
TEST(GameObjects, WritesTheTimingLogToItsStream) {
    Game g;
    expectTimingLog(g.startupLog.str());
}

// What the loop finds: the scene window the one child of the top-level window; the scene seen
// through the game's camera with blending on, listing the light and no model, the display's
// sprites in its overlay; the light set up white, shining down toward +x; both characters read.
TEST(GameObjects, LeavesTheSceneReadyForTheLoop) {
    Game g;
    const GameObjects& game = g.objects;
    ASSERT_EQ(game.topWindow.children(), 1);
    EXPECT_EQ(game.topWindow.child(0), &game.sceneWindow);
    EXPECT_EQ(game.sceneWindow.w(), 800);
    EXPECT_EQ(game.sceneWindow.h(), 450);
    EXPECT_STREQ(game.topWindow.label(), "Quorvane クオルヴァン！");

    EXPECT_EQ(game.scene.getCamera(), g.camera.getCameraModel());
    EXPECT_TRUE(game.scene.getBlending());
    EXPECT_TRUE(game.scene.getModels().empty());
    ASSERT_EQ(game.scene.getLights().size(), 1u);
    EXPECT_EQ(game.scene.getLights()[0], &game.lightModel);
    EXPECT_EQ(game.scene.getOverlays().size(), static_cast<size_t>(Hud::kSpriteCount));

    EXPECT_EQ(game.lightModel.getShape(), &game.light);
    const fk_Material& lit = *game.lightModel.getMaterial();
    EXPECT_TRUE(sameColour(lit.getAmbient(), fk_Color(1.0, 1.0, 1.0)));
    EXPECT_TRUE(sameColour(lit.getDiffuse(), fk_Color(1.0, 1.0, 1.0)));
    EXPECT_TRUE(sameColour(lit.getSpecular(), paletteMaterial36.getSpecular()));
    const double n = std::sqrt(0.5 * 0.5 + 1.0);
    EXPECT_TRUE(vectorsNear(game.lightModel.getDirection(), {0.5 / n, -1.0 / n, 0.0}, 1e-12));
    EXPECT_TRUE(vectorsNear(game.lightModel.getPosition(), {0, 0, 0}, 0));

    EXPECT_EQ(g.playerCharacter.motions.size(), 12u);
    EXPECT_EQ(g.enemyCharacter.motions.size(), 4u);
}

}   // namespace
