// The program under the faults a player's desktop brings: its window closed in each state of the
// game, the keyboard taken away while a key is held, and the whole process stopped for seconds.
// Every run ends with exit code 0.

#include "tests/game/program_fixtures.h"

namespace {

using namespace program_fixtures;

class ProgramStates : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(x.open()) << "no X display"; }
    TestDisplay x;
};

enum class Reached { Title, Play, Pause };
enum class CloseBy { DeleteWindow, Escape };

struct CloseCase {
    const char* name;
    Reached state;
    CloseBy close;
};

TEST_F(ProgramStates, EndsWithExitCodeZeroWhenClosedInEachState) {
    const CloseCase cases[] = {
        {"title", Reached::Title, CloseBy::DeleteWindow},
        {"play", Reached::Play, CloseBy::DeleteWindow},
        {"pause", Reached::Pause, CloseBy::DeleteWindow},
        {"play, by Escape", Reached::Play, CloseBy::Escape},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameProcess game;
        const auto [top, scene] = waitForTitle(game, x);
        ASSERT_NE(scene, 0u);
        if (c.state != Reached::Title) {
            ASSERT_TRUE(startPlay(x, top, scene));
        }
        if (c.state == Reached::Pause) {
            ASSERT_TRUE(tapUntil(x, scene, "p", showsPause));
        }
        EXPECT_TRUE(game.running());
        if (c.close == CloseBy::DeleteWindow) {
            x.sendDeleteWindow(top);
        } else {
            ASSERT_EQ(runXdotool("windowfocus --sync " + std::to_string(top)), 0);
            ASSERT_EQ(runXdotool("key Escape"), 0);
        }
        EXPECT_TRUE(game.endsWithExitCodeZero());
    }
}

// With Up held, the player walks and the camera follows, so the floor slides by; with the
// keyboard taken by another window the held key no longer counts and the scene settles. Given
// the keyboard back, the player walks again.
TEST_F(ProgramStates, AHeldKeyStopsCountingWhenTheKeyboardGoesElsewhere) {
    GameProcess game;
    const auto [top, scene] = waitForTitle(game, x);
    ASSERT_NE(scene, 0u);
    ASSERT_TRUE(startPlay(x, top, scene));
    const Window other = x.createOtherWindow();
    ASSERT_NE(other, 0u);

    ASSERT_EQ(runXdotool("keydown Up"), 0);
    EXPECT_TRUE(sceneKeepsChanging(x, scene)) << "walking with Up held";
    x.focus(other);
    EXPECT_TRUE(sceneSettles(x, scene)) << "Up still counts with the keyboard elsewhere";
    ASSERT_EQ(runXdotool("keyup Up"), 0);

    ASSERT_EQ(runXdotool("windowfocus --sync " + std::to_string(top)), 0);
    ASSERT_EQ(runXdotool("keydown Down"), 0);
    EXPECT_TRUE(sceneKeepsChanging(x, scene)) << "walking again with the keyboard back";
    ASSERT_EQ(runXdotool("keyup Down"), 0);
    EXPECT_TRUE(game.running());
    x.sendDeleteWindow(top);
    EXPECT_TRUE(game.endsWithExitCodeZero());
}

// A process stopped for three seconds (a debugger, a suspended laptop) comes back drawing and
// answering keys, and can be closed as before.
TEST_F(ProgramStates, GoesOnAfterAStallOfSeconds) {
    GameProcess game;
    const auto [top, scene] = waitForTitle(game, x);
    ASSERT_NE(scene, 0u);
    ASSERT_TRUE(startPlay(x, top, scene));

    ASSERT_EQ(kill(game.pid, SIGSTOP), 0);
    pause(3000);
    ASSERT_EQ(kill(game.pid, SIGCONT), 0);
    EXPECT_TRUE(keepsDrawing(x, scene));
    EXPECT_TRUE(showsPlayDisplay(grabWhen(x, scene, showsPlayDisplay)));
    ASSERT_EQ(runXdotool("windowfocus --sync " + std::to_string(top)), 0);
    ASSERT_TRUE(tapUntil(x, scene, "p", showsPause)) << "P after the stall";
    ASSERT_TRUE(tapUntil(x, scene, "p", notPaused));
    ASSERT_EQ(runXdotool("keydown Up"), 0);
    EXPECT_TRUE(sceneKeepsChanging(x, scene)) << "walking after the stall";
    ASSERT_EQ(runXdotool("keyup Up"), 0);

    x.sendDeleteWindow(top);
    EXPECT_TRUE(game.endsWithExitCodeZero());
}

}   // namespace
