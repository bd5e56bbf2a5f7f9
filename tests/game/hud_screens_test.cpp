// The display's screens as overlay lists: which sprites each draw enters, at which top-left
// corner and in which order, for the numbers and rates the game passes and for the edge values.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "game/hud.h"
#include "kit/scene/world.h"
#include "tests/game/hud_fixtures.h"

using namespace hud_test;

namespace {

class HudScreens : public ::testing::Test {
protected:
    // The overlay list as "name (left, top)", or "name centred" for a sprite never placed.
    std::vector<std::string> listed() const {
        std::vector<std::string> out;
        for (const fk_Model* model : scene.getOverlays()) {
            const auto* sprite = static_cast<const fkut_SpriteModel*>(model);
            std::ostringstream s;
            s << nameOf(hud, model);
            if (sprite->isPlaced()) s << " (" << sprite->getLeft() << ", " << sprite->getTop() << ")";
            else s << " centred";
            out.push_back(s.str());
        }
        return out;
    }

    // The numeral each place of a digit array shows, read from the listed sprites; the places
    // must sit at their x, at height y, each listed once. Answers the numerals from the highest
    // place down, "?" where a place is missing.
    template <int Places>
    std::string shown(const fkut_SpriteModel (&digits)[10][Places], const double (&x)[Places], double y) const {
        std::string numerals(Places, '?');
        for (const fk_Model* model : scene.getOverlays())
            for (int d = 0; d < 10; ++d)
                for (int p = 0; p < Places; ++p)
                    if (model == &digits[d][p]) {
                        const char was = numerals[Places - 1 - p];
                        EXPECT_EQ(was, '?') << "place " << p << " listed twice";
                        numerals[Places - 1 - p] = static_cast<char>('0' + d);
                        EXPECT_EQ(digits[d][p].getLeft(), x[p]) << "place " << p;
                        EXPECT_EQ(digits[d][p].getTop(), y) << "place " << p;
                    }
        return numerals;
    }

    std::string playTime() const {
        const double x[6] = {60, 40, 0, -20, -60, -80};
        const std::string n = shown(hud.timeDigits, x, -180.0);
        return n.substr(0, 2) + ":" + n.substr(2, 2) + ":" + n.substr(4, 2);
    }
    // Place 5 is not part of the clear screen.
    std::string clearTime() const {
        const double x[6] = {120, 100, 70, 50, 20, 0};
        const std::string n = shown(hud.timeDigits, x, -80.0);
        EXPECT_EQ(n[0], '?') << "no tens of minutes on the clear screen";
        return n.substr(1, 1) + ":" + n.substr(2, 2) + ":" + n.substr(4, 2);
    }

    PictureFolder folder;
    Hud hud;
    fk_World scene;
};

using Names = std::vector<std::string>;

std::string at(const char* name, double x, double y) {
    std::ostringstream s;
    s << name << " (" << x << ", " << y << ")";
    return s.str();
}

}   // namespace

TEST_F(HudScreens, TitleShowsTheCursorBesideTheChosenItem) {
    hud.drawTitle(0, &scene);
    EXPECT_EQ(listed(), (Names{"titlePicture centred", "startItem (-72.5, -100)", "quitItem (-72.5, -150)",
                               "cursorPicture (-120, -100)"}));
    hud.removeFromScene(&scene);
    hud.drawTitle(1, &scene);
    EXPECT_EQ(listed().back(), "cursorPicture (-120, -150)");
}

TEST_F(HudScreens, PlayAndClearTimesReadMinutesSecondsHundredthsUpToTheCap) {
    struct Case {
        int hundredths;
        const char* play;
        const char* clear;
        int minutes;
    };
    const Case cases[] = {
        {0, "00:00:00", "0:00:00", 0},     {8325, "01:23:25", "1:23:25", 1},  {7111, "01:11:11", "1:11:11", 1},
        {5999, "00:59:99", "0:59:99", 0},  {6000, "01:00:00", "1:00:00", 1},  {59999, "09:59:99", "9:59:99", 9},
        {60000, "09:59:99", "9:59:99", 9}, {99990, "09:59:99", "9:59:99", 9}, {INT_MAX, "09:59:99", "9:59:99", 9},
        {-1, "00:00:00", "0:00:00", 0},    {-8325, "00:00:00", "0:00:00", 0}, {INT_MIN, "00:00:00", "0:00:00", 0},
    };
    for (const Case& c : cases) {
        hud.removeFromScene(&scene);
        hud.drawTime(c.hundredths, &scene);
        EXPECT_EQ(playTime(), c.play) << c.hundredths;
        EXPECT_EQ(hud.timeMinutes, c.minutes) << c.hundredths;
        const Names names = listed();
        ASSERT_EQ(names.size(), 8u);
        EXPECT_EQ(names[6], "colons[0] (-35, -180)");
        EXPECT_EQ(names[7], "colons[1] (25, -180)");

        hud.removeFromScene(&scene);
        hud.drawClear(c.hundredths, &scene);
        EXPECT_EQ(clearTime(), c.clear) << c.hundredths;
        const Names clear = listed();
        ASSERT_EQ(clear.size(), 10u);
        EXPECT_EQ((Names{clear[0], clear[1], clear[2]}),
                  (Names{"blackBackdrop (-400, 250)", "stageClearPicture (-145, 70)", "clearTimeLabel (-140, -80)"}));
        EXPECT_EQ(clear[8], "colons[0] (42, -80)");
        EXPECT_EQ(clear[9], "colons[1] (92, -80)");
    }
}

// A new time over the last one, without emptying the overlay, replaces the numerals it shows.
TEST_F(HudScreens, ATimeDrawnOverTheLastOneShowsOneNumeralPerPlace) {
    hud.drawTime(8325, &scene);
    hud.drawTime(59999, &scene);
    EXPECT_EQ(playTime(), "09:59:99");
    EXPECT_EQ(listed().size(), 8u);
}

// The play time takes out only places 0 to 4 of its digits, and each score only its own digits:
// every other listed sprite stays where it was in the list.
TEST_F(HudScreens, TimeAndScoresTakeOutOnlyTheirOwnDigits) {
    fkut_SpriteModel* const others[] = {&hud.timeDigits[7][5],        &hud.comboDigits[3][1], &hud.colons[0],
                                        &hud.secondScoreDigits[9][7], &hud.timeDigits[2][4],  &hud.helpRight};
    for (fkut_SpriteModel* sprite : others) scene.addOverlay(sprite);
    hud.drawTime(0, &scene);
    const Names afterTime = listed();
    ASSERT_EQ(afterTime.size(), 12u);
    EXPECT_EQ((Names(afterTime.begin(), afterTime.begin() + 5)),
              (Names{"timeDigits[7][5] centred", "comboDigits[3][1] centred", "secondScoreDigits[9][7] centred",
                     "helpRight centred", "timeDigits[0][0] (60, -180)"}));

    hud.drawScores(1, 2, &scene);
    const Names afterScores = listed();
    ASSERT_EQ(afterScores.size(), 27u);
    EXPECT_EQ((Names(afterScores.begin(), afterScores.begin() + 3)),
              (Names{"timeDigits[7][5] centred", "comboDigits[3][1] centred", "helpRight centred"}));
}

TEST_F(HudScreens, ScoresShowEightPlacesWithLeadingZeros) {
    struct Case {
        int first, second;
        const char* firstShown;
        const char* secondShown;
    };
    const Case cases[] = {
        {12345678, 0, "12345678", "00000000"},
        {1234567, 99999999, "01234567", "99999999"},
        {22222222, 7, "22222222", "00000007"},
        {123456789, 100000000, "23456789", "00000000"},   // places above the eighth are not shown
        {-1, INT_MIN, "00000000", "00000000"},
    };
    const double firstX[8] = {-160, -175, -190, -205, -220, -235, -250, -265};
    const double secondX[8] = {250, 235, 220, 205, 190, 175, 160, 145};
    for (const Case& c : cases) {
        hud.drawScores(c.first, c.second, &scene);   // over the last one, as the play screen may
        EXPECT_EQ(shown(hud.firstScoreDigits, firstX, -200.0), c.firstShown) << c.first;
        EXPECT_EQ(shown(hud.secondScoreDigits, secondX, -200.0), c.secondShown) << c.second;
        EXPECT_EQ(listed().size(), 16u);
    }
}

TEST_F(HudScreens, IconsLieOverTheirBacks) {
    hud.drawIcons(&scene);
    EXPECT_EQ(listed(), (Names{"playerIconBack (-400, -25)", "enemyIconBack (50, -25)", "playerIcon (-400, -25)",
                               "enemyIcon (50, -25)", "playerGreyFrame (-290, -115)", "enemyGreyFrame (270, -115)"}));
}

// The shown rate follows a lower rate by 0.01 per call and never rises; the player's bar
// shrinks toward its left end, the enemy's toward its right end at x 270.
TEST_F(HudScreens, HpBarsEaseDownToTheirRates) {
    for (int i = 0; i < 20; ++i) hud.drawHpGauges(0.8, 199.0 / 200.0, &scene);
    EXPECT_NEAR(hud.shownPlayerHpRate, 0.8, 1e-9) << "one of five points lost takes 20 calls";
    EXPECT_NEAR(hud.shownEnemyHpRate, 0.99, 1e-12) << "one of 200 points lost: one step";
    for (int i = 0; i < 50; ++i) hud.drawHpGauges(0.8, 199.0 / 200.0, &scene);
    EXPECT_GT(hud.shownPlayerHpRate, 0.79 - 1e-9) << "at most one step below the rate";
    EXPECT_LE(hud.shownPlayerHpRate, 0.8 + 1e-9);
    EXPECT_NEAR(hud.shownEnemyHpRate, 0.99, 1e-12);

    const double shown = hud.shownPlayerHpRate;
    hud.drawHpGauges(1.0, 1.0, &scene);
    EXPECT_EQ(hud.shownPlayerHpRate, shown) << "never rises";

    EXPECT_EQ(hud.playerHpBar.getPixelWidth(), 180.0 * hud.shownPlayerHpRate);
    EXPECT_EQ(hud.playerHpBar.getPixelHeight(), 12.0) << "the picture's own height";
    EXPECT_EQ(hud.enemyHpBar.getPixelWidth(), 180.0 * hud.shownEnemyHpRate);
    EXPECT_NEAR(hud.enemyHpBar.getLeft() + hud.enemyHpBar.getPixelWidth(), 270.0, 1e-9);
    EXPECT_EQ(listed(), (Names{"playerHpFrame (-270, -120)", "enemyHpFrame (90, -120)", "playerHpBar (-270, -120)",
                               at("enemyHpBar", 270 - 180 * hud.shownEnemyHpRate, -120)}));

    for (int i = 0; i < 101; ++i) hud.drawHpGauges(0.0, 0.0, &scene);
    EXPECT_EQ(hud.shownPlayerHpRate, 0.0) << "exactly 0, not a rounding residue";
    EXPECT_EQ(hud.playerHpBar.getPixelWidth(), 0.0);
    EXPECT_EQ(hud.enemyHpBar.getPixelWidth(), 0.0);
    EXPECT_EQ(hud.enemyHpBar.getLeft(), 270.0);
}

TEST_F(HudScreens, StockBarsShowThirtyPixelsPerCubeAndASliverForNone) {
    struct Case {
        int stock;
        double width;   // the kit cuts whole pixels: the 8.1 of an empty gauge shows 8
    };
    const Case cases[] = {{0, 8}, {1, 30}, {3, 90}, {6, 180}, {0, 8}};
    for (const Case& c : cases) {
        hud.removeFromScene(&scene);
        hud.drawStockGauges(c.stock, 0, &scene);
        EXPECT_EQ(hud.playerStockBar.getPixelWidth(), c.width) << c.stock;
        EXPECT_EQ(hud.playerStockBar.getPixelHeight(), 30.0);
        EXPECT_EQ(hud.enemyStockBar.getPixelWidth(), 8.0);
        EXPECT_EQ(listed(), (Names{"playerStockFrame (-270, -145)", "enemyStockFrame (90, -145)",
                                   "playerStockBar (-270, -145)", "enemyStockBar (90, -145)"}));
    }
}

// In the order of a game: rates that give fewer than 8 pixels keep whatever cut came before.
TEST_F(HudScreens, AnimaBarsKeepTheirLastCutForRatesUnderEightPixels) {
    struct Case {
        double rate, width;
    };
    const Case cases[] = {{0.0, 8}, {0.03, 8}, {0.5, 90}, {0.01, 90}, {0.04, 90}, {0.05, 9}, {1.0, 180}, {0.02, 180}};
    for (const Case& c : cases) {
        hud.removeFromScene(&scene);
        hud.drawAnimaGauges(c.rate, 0.0, &scene);
        EXPECT_EQ(hud.playerAnimaBar.getPixelWidth(), c.width) << c.rate;
        EXPECT_EQ(hud.playerAnimaBar.getPixelHeight(), 15.0);
        EXPECT_EQ(hud.enemyAnimaBar.getPixelWidth(), 8.0);
        EXPECT_EQ(listed(), (Names{"playerAnimaFrame (-270, -180)", "enemyAnimaFrame (90, -180)",
                                   "playerAnimaBar (-270, -180)", "enemyAnimaBar (90, -180)"}));
    }
}

TEST_F(HudScreens, ComboShowsTwoToNinetyNineWithItsDigits) {
    struct Case {
        int combo;
        Names digits;   // after the label, at the first call of a slide (offset 0)
    };
    const Case cases[] = {
        {1, {}},
        {0, {}},
        {-5, {}},
        {2, {"comboDigits[2][1] (298, 140)"}},
        {9, {"comboDigits[9][1] (298, 140)"}},
        {10, {"comboDigits[0][0] (298, 140)", "comboDigits[1][1] (278, 140)"}},
        {22, {"comboDigits[2][0] (298, 140)", "comboDigits[2][1] (278, 140)"}},
        {150, {"comboDigits[9][0] (298, 140)", "comboDigits[9][1] (278, 140)"}},
    };
    for (const Case& c : cases) {
        hud.reset();
        hud.removeFromScene(&scene);
        hud.drawCombo(c.combo, &scene);
        Names want;
        if (!c.digits.empty()) want.push_back("comboLabel (318, 125)");
        want.insert(want.end(), c.digits.begin(), c.digits.end());
        EXPECT_EQ(listed(), want) << c.combo;
    }
}

// The first combo after reset slides in from offset 0, the next ones from 4 (a finished slide
// leaves its step at 4); one that ends early leaves the next to go on from where it stopped.
TEST_F(HudScreens, ComboSlidesTwentyPixelsLeftAsItComesIn) {
    struct Call {
        int combo;
        double offset;   // -1: nothing shown
    };
    const Call calls[] = {
        {5, 0},  {5, 4}, {6, 8},  {6, 12},  {7, 16}, {7, 16}, {7, 20}, {8, 20},   // the first combo
        {1, -1},                                                                  // ends, arms the next
        {2, 4},  {2, 8}, {3, 12}, {3, 16},  {3, 16}, {3, 20}, {3, 20},            // the next one
        {0, -1}, {4, 4}, {4, 8},  {-1, -1}, {4, 12}, {4, 16},                     // cut short: goes on
    };
    int i = 0;
    for (const Call& c : calls) {
        hud.removeFromScene(&scene);
        hud.drawCombo(c.combo, &scene);
        const Names names = listed();
        if (c.offset < 0) {
            EXPECT_TRUE(names.empty()) << "call " << i;
        } else {
            ASSERT_EQ(names.size(), 2u) << "call " << i;
            EXPECT_EQ(hud.comboLabel.getLeft(), 318 - c.offset) << "call " << i;
            EXPECT_EQ(hud.comboLabel.getTop(), 125.0);
            EXPECT_EQ(hud.comboDigits[c.combo][1].getLeft(), 298 - c.offset) << "call " << i;
        }
        ++i;
    }
}

TEST_F(HudScreens, PauseLiesOverTheLastScreenAndGameOverStandsAlone) {
    hud.drawIcons(&scene);
    hud.drawPause(&scene);
    const Names names = listed();
    ASSERT_EQ(names.size(), 7u) << "the play screen stays under the pause picture";
    EXPECT_EQ(names.back(), "pausePicture (-145, 70)");

    hud.removeFromScene(&scene);
    hud.drawGameOver(&scene);
    EXPECT_EQ(listed(), (Names{"gameOverPicture (-400, 250)"}));
}

TEST_F(HudScreens, HelpShowsWhileSwitchedOn) {
    hud.drawHelp(&scene);
    EXPECT_EQ(listed(), (Names{"helpLeft (-400, 225)", "helpRight (200, 225)"}));
    hud.removeFromScene(&scene);
    EXPECT_FALSE(hud.toggleHelp());
    hud.drawHelp(&scene);
    EXPECT_TRUE(listed().empty());
    EXPECT_TRUE(hud.toggleHelp());
    hud.drawHelp(&scene);
    EXPECT_EQ(listed().size(), 2u);
}
