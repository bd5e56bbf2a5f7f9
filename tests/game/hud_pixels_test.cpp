// The display's screens drawn over a black scene into an 800 x 450 scene window and read back:
// every pixel of the window must show the colour of the sprite expected on top there, the
// expected screen being painted from the layout's corners and the test pictures' sizes.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "game/hud.h"
#include "game/play_frame.h"
#include "kit/scene/model.h"
#include "kit/scene/world.h"
#include "tests/game/hud_fixtures.h"
#include "tests/kit/display_fixtures.h"

using namespace hud_test;

namespace {

constexpr int Width = 800, Height = 450;

// A sprite's expected rectangle: its colour id and top-left corner and size in the overlay's
// pixel frame (origin at the window's centre, y up).
struct Rect {
    int colour;
    double left, top, width, height;
};
using Screen = std::vector<Rect>;

// The window as the rectangles would paint it, in order, later over earlier. A pixel whose
// centre lies exactly on an edge may go either way and is not compared.
class Painting {
public:
    explicit Painting(const Screen& screen) : ids_(Width * Height, Black), loose_(Width * Height, false) {
        for (const Rect& r : screen) paint(r);
    }
    int id(int x, int y) const { return ids_[y * Width + x]; }
    bool loose(int x, int y) const { return loose_[y * Width + x]; }

private:
    void paint(const Rect& r) {
        const double x0 = Width / 2.0 + r.left, x1 = x0 + r.width;
        const double y0 = Height / 2.0 - r.top, y1 = y0 + r.height;
        const int top = std::max(0, static_cast<int>(std::floor(y0)));
        const int bottom = std::min(Height, static_cast<int>(std::ceil(y1)));
        const int left = std::max(0, static_cast<int>(std::floor(x0)));
        const int right = std::min(Width, static_cast<int>(std::ceil(x1)));
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                const double cx = x + 0.5, cy = y + 0.5;
                if (cx < x0 || cx > x1 || cy < y0 || cy > y1) continue;
                const int k = y * Width + x;
                if (cx == x0 || cx == x1 || cy == y0 || cy == y1) {
                    loose_[k] = true;
                } else {
                    ids_[k] = r.colour;
                    loose_[k] = false;
                }
            }
    }
    std::vector<int> ids_;
    std::vector<bool> loose_;
};

class HudPixels : public ::testing::Test {
protected:
    void SetUp() override {
        scene.setCamera(&camera);
        scene.setBlending(true);
        windows.scene.attachScene(&scene);
        hud.addToScene(&scene, &windows.scene);
        windows.show();
    }

    int idAt(int x, int y) const { return idOf(windows.scene.pixel(x, y)); }

    // Draws one frame and compares every pixel with the expected screen.
    ::testing::AssertionResult shows(const Screen& screen) {
        if (!windows.drawFrame()) return ::testing::AssertionFailure() << "no frame drawn";
        const Painting want(screen);
        int wrong = 0;
        std::ostringstream first;
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x) {
                if (want.loose(x, y)) continue;
                const int got = idAt(x, y);
                if (got == want.id(x, y)) continue;
                if (++wrong <= 8)
                    first << " (" << x << ", " << y << "): colour " << got << " for " << want.id(x, y) << ";";
            }
        if (wrong == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << wrong << " pixels differ, first at" << first.str();
    }

    // The numeral whose cell colour shows at the centre of a digit placed at (left, top).
    std::string numeralAt(double left, double top, double w, double h, int firstCell) const {
        const int id = idAt(static_cast<int>(Width / 2 + left + w / 2), static_cast<int>(Height / 2 - top + h / 2));
        if (id < firstCell || id > firstCell + 9) return "?";
        return std::to_string(id - firstCell);
    }

    // The game's order of the play screen's blocks, with the numbers passed in.
    void drawPlay(double playerHp, double enemyHp, int stock, double anima, int firstScore, int hundredths, int combo) {
        drawPlayScreen(hud, {playerHp, enemyHp, stock, anima, firstScore, hundredths, combo}, &scene);
    }

    display_test::SceneWindows windows{Width, Height, "hud pixels"};
    fk_Model camera;
    fk_World scene;
    PictureFolder folder;
    Hud hud;
};

// The play screen's gauges (frames, then bars) for the shown HP rates, bar widths in pixels.
Screen gauges(double playerHp, double enemyHp, double stock, double anima) {
    return {
        {HpFrame, -270, -120, 190, 16},          {HpFrame, 90, -120, 190, 16},
        {HpBar, -270, -120, 180 * playerHp, 12}, {HpBar, 270 - 180 * enemyHp, -120, 180 * enemyHp, 12},
        {StockFrame, -270, -145, 184, 24},       {StockFrame, 90, -145, 184, 24},
        {StockBar, -270, -145, stock, 30},       {StockBar, 90, -145, 8, 30},
        {AnimaFrame, -270, -180, 184, 18},       {AnimaFrame, 90, -180, 184, 18},
        {AnimaBar, -270, -180, anima, 15},       {AnimaBar, 90, -180, 8, 15},
    };
}

void append(Screen& screen, const Screen& more) { screen.insert(screen.end(), more.begin(), more.end()); }

// Full gauges, 01234567 and 00000000, 01:23:25, combo 12 at the start of its slide, help.
Screen fullPlayScreen() {
    Screen s = {
        {PlayerIconBack, -400, -25, 40, 40}, {EnemyIconBack, 50, -25, 40, 40}, {PlayerIcon, -400, -25, 24, 24},
        {EnemyIcon, 50, -25, 24, 24},        {GreyFrame, -290, -115, 30, 30},  {GreyFrame, 270, -115, 30, 30},
    };
    append(s, gauges(1.0, 1.0, 180, 180));
    const int first[8] = {7, 6, 5, 4, 3, 2, 1, 0};   // places 0 to 7
    for (int p = 0; p < 8; ++p) s.push_back({ScoreCell0 + first[p], -160.0 - 15 * p, -200, 15, 20});
    for (int p = 0; p < 8; ++p) s.push_back({ScoreCell0, 250.0 - 15 * p, -200, 15, 20});
    const int time[6] = {5, 2, 3, 2, 1, 0};
    const double timeX[6] = {60, 40, 0, -20, -60, -80};
    for (int p = 0; p < 6; ++p) s.push_back({TimeCell0 + time[p], timeX[p], -180, 20, 30});
    append(s, {{Colon, -35, -180, 8, 30}, {Colon, 25, -180, 8, 30}});
    append(s, {{ComboLabel, 318, 125, 60, 20}, {ComboCell0 + 2, 298, 140, 20, 30}, {ComboCell0 + 1, 278, 140, 20, 30}});
    append(s, {{Help, -400, 225, 200, 50}, {Help, 200, 225, 200, 50}});
    return s;
}

}   // namespace

TEST_F(HudPixels, TitleCursorStandsBesideTheChosenItem) {
    for (int cursor : {0, 1}) {
        hud.removeFromScene(&scene);
        hud.drawTitle(cursor, &scene);
        EXPECT_TRUE(shows({{Title, -60, 30, 120, 60},   // centred on the window
                           {Start, -72.5, -100, 145, 30},
                           {Quit, -72.5, -150, 145, 30},
                           {Cursor, -120, -100.0 - 50 * cursor, 30, 30}}))
            << "cursor " << cursor;
    }
}

TEST_F(HudPixels, PlayScreenShowsEveryBlockInItsPlaceAndStacking) {
    drawPlay(1.0, 1.0, 6, 1.0, 1234567, 8325, 12);
    EXPECT_TRUE(shows(fullPlayScreen()));

    std::string score, time;
    for (int p = 7; p >= 0; --p) score += numeralAt(-160.0 - 15 * p, -200, 15, 20, ScoreCell0);
    const double timeX[6] = {60, 40, 0, -20, -60, -80};
    for (int p = 5; p >= 0; --p) time += numeralAt(timeX[p], -180, 20, 30, TimeCell0) + (p == 4 || p == 2 ? ":" : "");
    EXPECT_EQ(score, "01234567");
    EXPECT_EQ(time, "01:23:25");
    // The enemy's anima bar: the 8-pixel sliver at the left end of its frame, (90, -180).
    EXPECT_EQ(idAt(490, 405), AnimaBar);
    EXPECT_EQ(idAt(497, 419), AnimaBar);
    EXPECT_EQ(idAt(498, 405), AnimaFrame);
    EXPECT_EQ(idAt(490, 420), AnimaFrame);
    EXPECT_EQ(idAt(489, 410), Black);
}

// Partial rates: the HP bars shrink toward their outer ends, the stock bar shows 30 pixels a
// cube, and an anima rate too small for a cut keeps the bar's previous cut.
TEST_F(HudPixels, GaugesShowPartialRates) {
    struct Frame {
        double hpRate, anima;
        int stock;
        double shownHp, stockWidth, animaWidth;
    };
    const Frame frames[] = {
        {0.5, 0.0, 0, 0.99, 8, 8},
        {0.5, 0.5, 2, 0.98, 60, 90},
        {0.5, 0.03, 1, 0.97, 30, 90},   // keeps the cut of 0.5
        {0.5, 0.05, 6, 0.96, 180, 9},
    };
    for (const Frame& f : frames) {
        hud.removeFromScene(&scene);
        hud.drawHpGauges(f.hpRate, f.hpRate, &scene);
        hud.drawStockGauges(f.stock, 0, &scene);
        hud.drawAnimaGauges(f.anima, 0.0, &scene);
        EXPECT_TRUE(shows(gauges(f.shownHp, f.shownHp, f.stockWidth, f.animaWidth))) << "anima " << f.anima;
    }
}

TEST_F(HudPixels, ComboSlidesInFromTheRight) {
    auto combo = [](double offset) -> Screen {
        return {{ComboLabel, 318 - offset, 125, 60, 20},
                {ComboCell0 + 2, 298 - offset, 140, 20, 30},
                {ComboCell0 + 1, 278 - offset, 140, 20, 30}};
    };
    struct Call {
        int combo;
        double offset;   // -1: nothing shown
    };
    const Call calls[] = {{12, 0},  {12, 4},  {12, 8}, {12, 12}, {12, 16}, {12, 16},
                          {12, 20}, {12, 20}, {1, -1}, {12, 4},  {12, 8}};
    for (const Call& c : calls) {
        hud.removeFromScene(&scene);
        hud.drawCombo(c.combo, &scene);
        EXPECT_TRUE(shows(c.offset < 0 ? Screen{} : combo(c.offset))) << "offset " << c.offset;
    }
}

TEST_F(HudPixels, PauseLiesOverTheLastPlayScreen) {
    drawPlay(1.0, 1.0, 6, 1.0, 1234567, 8325, 12);
    hud.drawPause(&scene);
    Screen paused = fullPlayScreen();
    paused.push_back({Pause, -145, 70, 290, 60});
    EXPECT_TRUE(shows(paused));
}

TEST_F(HudPixels, ClearScreenShowsTheTimeOnTheBackdrop) {
    hud.removeFromScene(&scene);
    hud.drawClear(8325, &scene);
    EXPECT_TRUE(shows({{Backdrop, -400, 250, 100, 45},
                       {StageClear, -145, 70, 290, 60},
                       {ClearTime, -140, -80, 150, 30},
                       {TimeCell0 + 5, 120, -80, 20, 30},
                       {TimeCell0 + 2, 100, -80, 20, 30},
                       {TimeCell0 + 3, 70, -80, 20, 30},
                       {TimeCell0 + 2, 50, -80, 20, 30},
                       {TimeCell0 + 1, 20, -80, 20, 30},
                       {Colon, 42, -80, 8, 30},
                       {Colon, 92, -80, 8, 30}}));
    std::string time;
    for (double x : {20, 50, 70, 100, 120}) time += numeralAt(x, -80, 20, 30, TimeCell0);
    EXPECT_EQ(time.substr(0, 1) + ":" + time.substr(1, 2) + ":" + time.substr(3, 2), "1:23:25");
}

TEST_F(HudPixels, GameOverPictureHangsFromAboveTheWindowsTopLeft) {
    hud.removeFromScene(&scene);
    hud.drawGameOver(&scene);
    EXPECT_TRUE(shows({{GameOver, -400, 250, 100, 60}}));
}
