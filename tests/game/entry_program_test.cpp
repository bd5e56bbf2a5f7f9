// The program as a player meets it: started in a working folder that holds the game's data, it
// prints its start-up log, shows its window with the game's title, draws what changes or was
// covered (and leaves a still picture as it is), plays,
// and ends with exit code 0 when its window is closed. Each run is bounded: a program still
// running after its deadline is killed and the test fails.

#include "tests/game/program_fixtures.h"
#include "tests/game/timing_log.h"

namespace {

using namespace program_fixtures;

class EntryProgram : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(x.open()) << "no X display"; }
    TestDisplay x;
};

TEST_F(EntryProgram, ShowsItsTitledWindowFilledByTheSceneWindowAndDrawsFrames) {
    GameProcess game;
    const Window top = waitForGameWindow(game, x);
    ASSERT_NE(top, 0u);
    const XWindowAttributes topSize = x.attributes(top);
    EXPECT_EQ(topSize.width, 800);
    EXPECT_EQ(topSize.height, 450);

    const std::vector<Window> inside = x.children(top);
    ASSERT_EQ(inside.size(), 1u) << "the scene window is the one child";
    const XWindowAttributes scene = x.attributes(inside[0]);
    EXPECT_EQ(scene.x, 0);
    EXPECT_EQ(scene.y, 0);
    EXPECT_EQ(scene.width, 800);
    EXPECT_EQ(scene.height, 450);
    EXPECT_EQ(scene.map_state, IsViewable);
    const std::vector<uint32_t> title = grabWhen(x, inside[0], showsTitle);
    ASSERT_TRUE(showsTitle(title));
    EXPECT_TRUE(leavesAStillPictureUndrawn(x, inside[0]));
    EXPECT_TRUE(drawsAgainWhenUncovered(x, inside[0], title));

    x.sendDeleteWindow(top);
    EXPECT_TRUE(game.endsWithExitCodeZero());
}

TEST_F(EntryProgram, EscapeEndsTheProgram) {
    GameProcess game;
    const Window top = waitForGameWindow(game, x);
    ASSERT_NE(top, 0u);
    const std::string id = std::to_string(top);
    ASSERT_EQ(runXdotool("windowfocus --sync " + id), 0);
    ASSERT_EQ(runXdotool("key Escape"), 0);
    EXPECT_TRUE(game.endsWithExitCodeZero());
}

// While its window is hidden the loop blocks for events instead of pacing frames; shown again,
// it draws and can be closed as before.
TEST_F(EntryProgram, WaitsForEventsWhileHidden) {
    GameProcess game;
    const Window top = waitForGameWindow(game, x);
    ASSERT_NE(top, 0u);
    const std::string id = std::to_string(top);
    ASSERT_TRUE(showsTitle(grabWhen(x, x.children(top).at(0), showsTitle)));

    // Once the title shows the loop makes everything ready to draw, which can take a while in a
    // slow build on a busy machine: the half second counted is the first in which it paced.
    long paced = 0;
    for (int window = 0; window < 10 && paced <= 100; ++window) {
        const long pacedBefore = game.contextSwitches();
        pause(500);
        paced = game.contextSwitches() - pacedBefore;
    }

    ASSERT_EQ(runXdotool("windowunmap --sync " + id), 0);
    pause(200);
    const long hiddenBefore = game.contextSwitches();
    pause(500);
    const long hidden = game.contextSwitches() - hiddenBefore;
    // Paced, the loop sleeps in 1-ms steps: hundreds of switches in half a second.
    EXPECT_GT(paced, 100);
    EXPECT_LT(hidden, 20) << "paced: " << paced;
    EXPECT_TRUE(game.running());

    ASSERT_EQ(runXdotool("windowmap --sync " + id), 0);
    ASSERT_EQ(waitForGameWindow(game, x), top);
    const std::vector<Window> inside = x.children(top);
    ASSERT_EQ(inside.size(), 1u);
    const std::vector<uint32_t> title = grabWhen(x, inside[0], showsTitle);
    EXPECT_TRUE(showsTitle(title)) << "drawn again once shown";
    EXPECT_TRUE(drawsAgainWhenUncovered(x, inside[0], title));
    x.sendDeleteWindow(top);
    EXPECT_TRUE(game.endsWithExitCodeZero());
}

// The first frame the program shows is the title as it stands once shown, not every picture of
// the display at once. Every picture is on the GPU by the time the title answers keys: play,
// with its background box, its display and both fighters, uploads none.
TEST_F(EntryProgram, TheFirstFrameIsTheTitleAndPlayUploadsNoPicture) {
    std::vector<std::string> environment{std::string("LD_PRELOAD=") + FRAME_WATCH_LIBRARY,
                                         "QUORVANE_FRAME_WATCH=frame_watch"};
    // A sanitized program takes the preloaded library after its runtime.
    const char* asan = std::getenv("ASAN_OPTIONS");
    environment.push_back(std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") +
                          "verify_asan_link_order=0");
    GameProcess game(environment);
    const auto [top, scene] = waitForTitle(game, x);
    ASSERT_NE(scene, 0u);
    const std::vector<uint32_t> title = x.grab(scene, 800, 450);
    // The title answers: its cursor goes to the quit item and back.
    ASSERT_EQ(runXdotool("windowfocus --sync " + std::to_string(top)), 0);
    ASSERT_TRUE(
        tapUntil(x, scene, "Down", [&](const std::vector<uint32_t>& p) { return differingPixels(p, title) > 100; }));
    ASSERT_TRUE(
        tapUntil(x, scene, "Up", [&](const std::vector<uint32_t>& p) { return differingPixels(p, title) == 0; }));
    const long long playBegins =
        std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
    ASSERT_TRUE(startPlay(x, top, scene));
    ASSERT_EQ(runXdotool("keydown Up"), 0);
    pause(700);
    ASSERT_EQ(runXdotool("keyup Up"), 0);
    for (const char* key : {"v", "x", "c", "z"}) ASSERT_TRUE(tapKey(key));
    pause(300);
    x.sendDeleteWindow(top);
    EXPECT_TRUE(game.endsWithExitCodeZero());

    const std::string drawn = game.readText("frame_watch");
    ASSERT_EQ(drawn.size(), 800u * 450u * 3u) << "the first frame was not written";
    std::vector<uint32_t> first;
    for (int y = 449; y >= 0; --y)
        for (int x = 0; x < 800; ++x) {
            const auto* p =
                reinterpret_cast<const unsigned char*>(drawn.data()) + (static_cast<size_t>(y) * 800 + x) * 3;
            first.push_back(static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2]);
        }
    EXPECT_TRUE(showsTitle(first));
    EXPECT_EQ(differingPixels(first, title), 0) << "the first frame is the title as it stands";

    std::istringstream uploads(game.readText("frame_watch.uploads"));
    long long at = 0;
    int before = 0, during = 0;
    std::string line;
    while (std::getline(uploads, line))
        if (std::sscanf(line.c_str(), "upload %lld", &at) == 1) ++(at < playBegins ? before : during);
    EXPECT_GE(before, 20) << "pictures uploaded while the title shows";
    EXPECT_EQ(during, 0) << "pictures uploaded once play began";
}

// Start-up writes its seven timed lines in order, then the slashes, and nothing else; the title
// shows; Z starts the fight, whose display stands where it belongs over a scene that is not
// blank and moves as the player walks and jumps; closing the window ends the program.
TEST_F(EntryProgram, PrintsItsLogShowsTheTitleAndPlays) {
    GameProcess game;
    const Window top = waitForGameWindow(game, x);
    ASSERT_NE(top, 0u);
    const Window scene = x.children(top).at(0);

    expectTimingLog(game.output());

    EXPECT_TRUE(showsTitle(grabWhen(x, scene, showsTitle)));

    const std::string id = std::to_string(top);
    ASSERT_EQ(runXdotool("windowfocus --sync " + id), 0);
    // The play display, over a scene of many colours; the title's letters are gone.
    auto showsPlay = [](const std::vector<uint32_t>& pixels) {
        return showsPlayDisplay(pixels) && distinctColours(pixels, {100, 90, 600, 150}) > 200;
    };
    // Z is tapped again while the title stays: a sanitized build readying its drawing once the
    // title shows may handle no event while a tap lasts.
    ASSERT_TRUE(tapUntil(x, scene, "z", showsPlay));
    const std::vector<uint32_t> play = grabWhen(x, scene, showsPlay);
    ASSERT_TRUE(showsPlayDisplay(play));
    EXPECT_GT(distinctColours(play, {100, 90, 600, 150}), 200);
    EXPECT_LT(countPixels(play, {140, 50, 520, 90}, golden), 500);

    ASSERT_EQ(runXdotool("keydown Up"), 0);
    pause(700);
    ASSERT_EQ(runXdotool("key c"), 0);
    pause(300);
    ASSERT_EQ(runXdotool("keyup Up"), 0);
    const std::vector<uint32_t> moved =
        grabWhen(x, scene, [&](const std::vector<uint32_t>& now) { return differingPixels(play, now) > 5000; });
    EXPECT_GT(differingPixels(play, moved), 5000);

    x.sendDeleteWindow(top);
    EXPECT_TRUE(game.endsWithExitCodeZero());
}

}   // namespace
