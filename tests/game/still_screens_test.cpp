// The game's screens in the scene window, each frame asked for as the main loop asks for it: a
// screen that stands still (the title, pause, the end screens, the title again over the play
// models) is drawn once and then left as it is, play is drawn every frame, and after every pass
// the window shows, pixel for pixel, what drawing that frame afresh shows.

#include <gtest/gtest.h>

#include <FL/Fl.H>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/game/fight_driver.h"

// After gtest and the game: Xlib's macros (None, Bool, ...) stay out of them.
#include <FL/x.H>

namespace {

using namespace fight_test;

constexpr int Width = 800, Height = 450;

class StillScreens : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(g.working.entered);
        ASSERT_TRUE(g.showAndDraw());
    }

    // What the window shows, as 0xRRGGBB from the top-left.
    std::vector<std::uint32_t> shown() {
        XSync(fl_display, False);
        std::vector<std::uint32_t> pixels;
        XImage* image = XGetImage(fl_display, fl_xid(&g.sceneWindow), 0, 0, Width, Height, AllPlanes, ZPixmap);
        if (image == nullptr) return pixels;
        pixels.reserve(static_cast<size_t>(Width) * Height);
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x) pixels.push_back(XGetPixel(image, x, y) & 0xFFFFFF);
        XDestroyImage(image);
        return pixels;
    }

    // Passes of the loop: the game's logic, then the frame asked for and the events handled as
    // the loop does it. After each, the picture shown must be the one a fresh draw gives.
    // Answers how many of them drew.
    int passes(int count, const std::string& what) {
        int drawn = 0;
        for (int i = 0; i < count; ++i) {
            g.pass();
            g.sceneWindow.requestFrame(true);
            if (g.sceneWindow.damage() != 0) ++drawn;
            Fl::check();
            const std::vector<std::uint32_t> picture = shown();
            g.sceneWindow.redraw();
            Fl::flush();
            const std::vector<std::uint32_t> fresh = shown();
            EXPECT_EQ(picture.size(), static_cast<size_t>(Width) * Height);
            EXPECT_TRUE(picture == fresh) << what << ", pass " << i << ": the window shows another picture";
        }
        return drawn;
    }

    Game g;
};

TEST_F(StillScreens, StillScreensAreDrawnOnceAndEveryFrameShowsWhatAFreshDrawShows) {
    EXPECT_LE(passes(30, "title"), 1) << "the title stands still";
    g.keys.holdSpecial(FK_DOWN);
    EXPECT_EQ(passes(1, "cursor to quit"), 1);
    g.keys.releaseSpecial(FK_DOWN);
    EXPECT_EQ(passes(10, "title with the cursor at quit"), 0);
    g.keys.holdSpecial(FK_UP);
    EXPECT_EQ(passes(1, "cursor back to start"), 1);
    g.keys.releaseSpecial(FK_UP);

    g.keys.hold('Z');
    EXPECT_EQ(passes(1, "play starts"), 1);
    g.keys.release('Z');
    g.keys.holdSpecial(FK_UP);
    EXPECT_EQ(passes(40, "walking"), 40) << "the play time moves on every frame";
    g.keys.releaseSpecial(FK_UP);
    g.keys.hold('C');
    EXPECT_EQ(passes(20, "jumping"), 20);
    g.keys.release('C');

    g.keys.hold('P');
    passes(1, "pause");
    g.keys.release('P');
    EXPECT_LE(passes(20, "paused"), 1) << "the pause screen stands still";
    g.keys.hold('P');
    passes(1, "resume");
    g.keys.release('P');
    EXPECT_EQ(passes(10, "playing again"), 10);

    g.enemy.damage(1000);
    passes(1, "the enemy beaten");
    ASSERT_EQ(g.session.gameState, GameState::StageClear);
    EXPECT_LE(passes(20, "stage clear"), 1) << "the stage-clear screen stands still";
    g.keys.holdSpecial(FK_ENTER);
    passes(1, "back to the title");
    g.keys.releaseSpecial(FK_ENTER);
    ASSERT_EQ(g.session.gameState, GameState::Title);
    EXPECT_LE(passes(20, "title over the play models"), 1);

    g.keys.hold('Z');
    passes(1, "the next game");
    g.keys.release('Z');
    EXPECT_EQ(passes(10, "playing"), 10);
    g.player.damage(5);
    passes(1, "the player beaten");
    ASSERT_EQ(g.session.gameState, GameState::GameOver);
    EXPECT_LE(passes(20, "game over"), 1) << "the game-over screen stands still";
}

}   // namespace
