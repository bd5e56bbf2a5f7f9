// The display's construction: which picture and which cut every sprite shows, the messages for
// pictures that cannot be read, entry into the scene, emptying of the overlay, reset.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/hud.h"
#include "kit/scene/model.h"
#include "kit/scene/world.h"
#include "kit/window/window.h"
#include "tests/game/hud_fixtures.h"

using namespace hud_test;

namespace {

// What a sprite displays, read without drawing it: the colour id of its cut, the cut of its
// picture as getImageArea reports it, and the pixel size it is drawn at.
struct Shown {
    int colour;   // colour id at the top-left of what the sprite shows, Black for no picture
    int x, y, w, h;
    double width, height;
};

// The cut and size are read even with no picture, so an unpictured sprite still reports its size;
// colour stays Black then. Each test picture is one flat colour, and each digit sheet is one
// colour per cell, so the top-left pixel of the cut names the whole cut.
Shown shownBy(const fkut_SpriteModel& sprite) {
    Shown s{Black, 0, 0, 0, 0, sprite.getPixelWidth(), sprite.getPixelHeight()};
    sprite.getImageArea(s.x, s.y, s.w, s.h);
    if (sprite.hasPicture()) {
        const fk_Image& image = sprite.getImage();
        s.colour =
            idOf({image.getPixelRed(s.x, s.y), image.getPixelGreen(s.x, s.y), image.getPixelBlue(s.x, s.y), 255});
    }
    return s;
}

// Every sprite of the display in the order the pictures are read, with the file it reads.
struct Reading {
    const fkut_SpriteModel* sprite;
    std::string file;
};

// The list must follow the display's reading order entry by entry, because the missing-picture
// test matches messages by index. That gives 4 menu sprites, 60 time digits, 160 score digits, 20
// gauge-block sprites, 20 combo digits and 8 single pictures, 272 in all.
std::vector<Reading> readingOrder(const Hud& hud) {
    std::vector<Reading> order;
    auto add = [&order](const fkut_SpriteModel& s, const char* file) { order.push_back({&s, file}); };
    add(hud.titlePicture, "titleimage.png");
    add(hud.startItem, "gamestart.png");
    add(hud.quitItem, "quit.png");
    add(hud.cursorPicture, "cursol.png");
    for (int d = 0; d < 10; ++d)
        for (int p = 0; p < 6; ++p) add(hud.timeDigits[d][p], "number_time.png");
    // The first and second score digits alternate per numeral and place, so both score arrays read
    // number_score.png in one interleaved run.
    for (int d = 0; d < 10; ++d)
        for (int p = 0; p < 8; ++p) {
            add(hud.firstScoreDigits[d][p], "number_score.png");
            add(hud.secondScoreDigits[d][p], "number_score.png");
        }
    // The colons are read after the digits, although coron.png comes earlier in the fixture's
    // picture table.
    add(hud.colons[0], "coron.png");
    add(hud.colons[1], "coron.png");
    add(hud.playerIconBack, "p_icon_bg.png");
    add(hud.enemyIconBack, "e_icon_bg.png");
    add(hud.playerIcon, "vevodi_icon.png");
    add(hud.enemyIcon, "rockking_icon.png");
    add(hud.playerGreyFrame, "glayflame.png");
    add(hud.enemyGreyFrame, "glayflame.png");
    add(hud.playerHpBar, "HPgauge.png");
    add(hud.playerHpFrame, "HPgauge_flame.png");
    add(hud.enemyHpBar, "HPgauge.png");
    add(hud.enemyHpFrame, "HPgauge_flame.png");
    add(hud.playerStockBar, "stockgauge.png");
    add(hud.playerStockFrame, "stockgauge_flame.png");
    add(hud.enemyStockBar, "stockgauge.png");
    add(hud.enemyStockFrame, "stockgauge_flame.png");
    add(hud.playerAnimaBar, "animagauge.png");
    add(hud.playerAnimaFrame, "animagauge_flame.png");
    add(hud.enemyAnimaBar, "animagauge.png");
    add(hud.enemyAnimaFrame, "animagauge_flame.png");
    for (int d = 0; d < 10; ++d)
        for (int p = 0; p < 2; ++p) add(hud.comboDigits[d][p], "number_combo.png");
    add(hud.comboLabel, "combo.png");
    add(hud.gameOverPicture, "gameover_vevodi.png");
    add(hud.stageClearPicture, "stageclear.png");
    add(hud.clearTimeLabel, "cleartime.png");
    add(hud.pausePicture, "pause.png");
    add(hud.blackBackdrop, "bg_black.png");
    add(hud.helpLeft, "help_act.png");
    add(hud.helpRight, "help_act.png");
    return order;
}

// Pictures are matched by the file name after the last slash. When there is no match, a failure is
// recorded and a sentinel with colour Unknown and no cells is returned, so the caller's checks
// fail instead of reading a dangling entry.
const Picture& pictureNamed(const std::string& file) {
    for (const Picture& p : pictures()) {
        const std::string path = p.path;
        if (path.substr(path.find_last_of('/') + 1) == file) return p;
    }
    static const Picture none{"", 0, 0, Unknown, 0};
    ADD_FAILURE() << "no test picture " << file;
    return none;
}

// The values a new game starts from: time, eased gauges and the combo slide.
void expectStartValues(const Hud& hud) {
    EXPECT_EQ(hud.timeMinutes, 0);
    EXPECT_EQ(hud.shownPlayerHpRate, 1.0);
    EXPECT_EQ(hud.shownEnemyHpRate, 1.0);
    EXPECT_FALSE(hud.comboSlideDone);
    EXPECT_EQ(hud.comboSlideStep, 0);
    EXPECT_EQ(hud.comboOffset, 0.0);
}

}   // namespace

// Constructing the display places no sprite and lists none in a scene; it only reads pictures and
// sets cuts and sizes.
TEST(HudLayout, EverySpriteShowsItsPictureOrItsNumeralsCellUnplaced) {
    PictureFolder folder;
    Hud hud;
    EXPECT_EQ(recordedMessages().size(), 0u);

    const std::vector<Reading> order = readingOrder(hud);
    // This guards the loop below: a shorter list would quietly leave sprites unchecked.
    ASSERT_EQ(order.size(), 272u);
    for (const Reading& r : order) {
        const Picture& picture = pictureNamed(r.file);
        // The digit sheets are skipped here because their sprites show one cell each, not the
        // whole picture; the sheet loop below checks them.
        if (picture.cellWidth > 0) continue;   // the digits, below
        const Shown s = shownBy(*r.sprite);
        EXPECT_EQ(s.colour, picture.colour) << nameOf(hud, r.sprite);
        EXPECT_EQ(s.width, picture.width) << nameOf(hud, r.sprite);
        EXPECT_EQ(s.height, picture.height) << nameOf(hud, r.sprite);
        EXPECT_FALSE(r.sprite->isPlaced()) << nameOf(hud, r.sprite);
    }

    using Digit = const fkut_SpriteModel& (*)(const Hud&, int d, int p);
    struct Sheet {
        const char* name;
        int places, firstCell, cellWidth, cellHeight;
        Digit sprite;
    };
    // The cell sizes follow the fixture pictures: each sheet is ten cells across. That gives
    // 200/10 = 20 for time, 150/10 = 15 for score and 200/10 = 20 for combo, with heights of 30,
    // 20 and 30.
    const Sheet sheets[] = {
        {"time", 6, TimeCell0, 20, 30,
         [](const Hud& h, int d, int p) -> const fkut_SpriteModel& { return h.timeDigits[d][p]; }},
        {"first score", 8, ScoreCell0, 15, 20,
         [](const Hud& h, int d, int p) -> const fkut_SpriteModel& { return h.firstScoreDigits[d][p]; }},
        {"second score", 8, ScoreCell0, 15, 20,
         [](const Hud& h, int d, int p) -> const fkut_SpriteModel& { return h.secondScoreDigits[d][p]; }},
        {"combo", 2, ComboCell0, 20, 30,
         [](const Hud& h, int d, int p) -> const fkut_SpriteModel& { return h.comboDigits[d][p]; }},
    };
    for (const Sheet& sheet : sheets)
        for (int d = 0; d < 10; ++d)
            for (int p = 0; p < sheet.places; ++p) {
                const fkut_SpriteModel& sprite = sheet.sprite(hud, d, p);
                const Shown s = shownBy(sprite);
                EXPECT_EQ(s.colour, sheet.firstCell + d) << sheet.name << " [" << d << "][" << p << "]";
                // Each cut starts at the numeral's cell. For example, numeral 7 of the time sheet
                // starts at 20 × 7 = 140, and every place of that numeral shares the same cut.
                EXPECT_EQ(s.x, sheet.cellWidth * d) << sheet.name << " [" << d << "][" << p << "]";
                EXPECT_EQ(s.y, 0);
                EXPECT_EQ(s.w, sheet.cellWidth);
                EXPECT_EQ(s.h, sheet.cellHeight);
                EXPECT_EQ(s.width, sheet.cellWidth);
                EXPECT_EQ(s.height, sheet.cellHeight);
                EXPECT_FALSE(sprite.isPlaced());
            }

    // Help starts shown in a new display.
    EXPECT_TRUE(hud.helpShown);
    expectStartValues(hud);
}

// A sheet or a gauge lower than its cut shows at its own height: the cut keeps its width and
// is clamped to the picture, and the bars still grow by their widths.
TEST(HudLayout, PicturesLowerThanTheirCutsShowAtTheirOwnHeight) {
    // Each resized picture keeps its width but is lower than the cut the display asks for. The
    // check is that the cut height clamps to the picture, for example 18 instead of 30 for the
    // time sheet.
    PictureFolder folder({}, {{"image/interface/number_time.png", 200, 18},
                              {"image/interface/number_score.png", 150, 12},
                              {"image/interface/number_combo.png", 200, 24},
                              {"image/interface/stockgauge.png", 180, 12},
                              {"image/interface/animagauge.png", 181, 9}});
    Hud hud;
    fk_World scene;
    struct Cut {
        const fkut_SpriteModel& sprite;
        const char* name;
        int x, w, h;
    };
    // The bar cuts depend on the gauge values, so the gauges are drawn before the cuts are read.
    hud.drawStockGauges(3, 0, &scene);
    hud.drawAnimaGauges(0.5, 0.0, &scene);
    // Digit cuts keep their cell x (3 × 15 = 45, 9 × 15 = 135, 2 × 20 = 40). An empty stock or
    // anima gauge still shows an 8-pixel-wide cut.
    const Cut cuts[] = {
        {hud.timeDigits[7][4], "time 7", 140, 20, 18},         {hud.firstScoreDigits[3][0], "score 3", 45, 15, 12},
        {hud.secondScoreDigits[9][7], "score 9", 135, 15, 12}, {hud.comboDigits[2][1], "combo 2", 40, 20, 24},
        {hud.playerStockBar, "stock of 3", 0, 90, 12},         {hud.enemyStockBar, "stock of 0", 0, 8, 12},
        {hud.playerAnimaBar, "anima of 0.5", 0, 90, 9},        {hud.enemyAnimaBar, "anima of 0", 0, 8, 9},
    };
    for (const Cut& c : cuts) {
        const Shown s = shownBy(c.sprite);
        EXPECT_EQ(s.x, c.x) << c.name;
        EXPECT_EQ(s.y, 0) << c.name;
        EXPECT_EQ(s.w, c.w) << c.name;
        EXPECT_EQ(s.h, c.h) << c.name;
        EXPECT_EQ(s.width, c.w) << c.name;
        EXPECT_EQ(s.height, c.h) << c.name;
    }
}

TEST(HudLayout, WithoutPicturesEverySpriteTellsItsFileInReadingOrder) {
    std::vector<std::string> everyPicture;
    for (const Picture& p : pictures()) everyPicture.push_back(p.path);
    // Every picture is skipped, so each of the 272 sprites fails its read.
    PictureFolder folder(everyPicture);
    Hud hud;

    const std::vector<Reading> order = readingOrder(hud);
    // Matching the counts first keeps the indexed loop inside both vectors.
    ASSERT_EQ(recordedMessages().size(), order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(recordedMessages()[i], "error read[" + order[i].file + "]") << "message " << i;
        const Shown s = shownBy(*order[i].sprite);
        EXPECT_EQ(s.colour, Black) << nameOf(hud, order[i].sprite);
        EXPECT_EQ(s.width, 2.0) << "a cut of no picture changes nothing: " << nameOf(hud, order[i].sprite);
        EXPECT_EQ(s.height, 2.0) << nameOf(hud, order[i].sprite);
    }
}

// A missing picture is told once for every sprite that reads it; the rest read as usual.
TEST(HudLayout, AMissingPictureIsToldOncePerSpriteThatShowsIt) {
    struct Case {
        const char* path;
        size_t messages;
    };
    // The counts are the sprites reading each file. Both score arrays read one sheet, so 2 × 10 ×
    // 8 = 160. Only the two anima bars read animagauge.png, because their frames read another
    // file.
    const Case cases[] = {
        {"image/interface/number_time.png", 60},
        {"image/interface/number_score.png", 160},
        {"image/interface/number_combo.png", 20},
        {"image/interface/glayflame.png", 2},
        {"image/interface/animagauge.png", 2},
        {"image/interface/help_act.png", 2},
        {"image/pause.png", 1},
    };
    for (const Case& c : cases) {
        // A fresh folder per case: its destructor restores the working folder and clears the
        // message sink before the next case builds its own.
        PictureFolder folder({c.path});
        Hud hud;
        const std::string path = c.path;
        const std::string file = path.substr(path.find_last_of('/') + 1);
        EXPECT_EQ(recordedMessages().size(), c.messages) << file;
        for (const std::string& m : recordedMessages()) EXPECT_EQ(m, "error read[" + file + "]");
        // Only the sprites that read the skipped file lose their picture; every other sprite still
        // reads its own.
        for (const Reading& r : readingOrder(hud))
            EXPECT_EQ(r.sprite->hasPicture(), r.file != file) << file << ": " << nameOf(hud, r.sprite);
    }
}

// Members are built in declaration order and destroyed in reverse order.
class HudScene : public ::testing::Test {
protected:
    void SetUp() override { scene.setCamera(&camera); }

    // In the game's order: the sprites go before the camera and the scene.
    fk_Model camera;
    fk_World scene;
    // The folder must exist before the display, whose constructor reads the pictures from the
    // working folder.
    PictureFolder folder;
    Hud hud;
    // addToScene binds the sprites to this window.
    fk_Window window{0, 0, 800, 450, "FK Window"};
};

TEST_F(HudScene, AddToSceneListsAndBindsEverySpriteInEntryOrder) {
    hud.addToScene(&scene, &window);
    std::vector<std::string> want = {"titlePicture", "startItem", "quitItem", "cursorPicture"};
    auto digit = [](const char* array, int d, int p) {
        return std::string(array) + "[" + std::to_string(d) + "][" + std::to_string(p) + "]";
    };
    for (int d = 0; d < 10; ++d)
        for (int p = 0; p < 6; ++p) want.push_back(digit("timeDigits", d, p));
    for (int d = 0; d < 10; ++d)
        for (int p = 0; p < 8; ++p) {
            want.push_back(digit("firstScoreDigits", d, p));
            want.push_back(digit("secondScoreDigits", d, p));
        }
    for (const char* name :
         {"colons[0]",       "colons[1]",       "playerIconBack",   "enemyIconBack",    "playerIcon",
          "enemyIcon",       "playerGreyFrame", "enemyGreyFrame",   "playerHpBar",      "playerHpFrame",
          "enemyHpBar",      "enemyHpFrame",    "playerStockBar",   "playerStockFrame", "enemyStockBar",
          "enemyStockFrame", "playerAnimaBar",  "playerAnimaFrame", "enemyAnimaBar",    "enemyAnimaFrame"})
        want.push_back(name);
    for (int d = 0; d < 10; ++d)
        for (int p = 0; p < 2; ++p) want.push_back(digit("comboDigits", d, p));
    for (const char* name : {"comboLabel", "gameOverPicture", "stageClearPicture", "clearTimeLabel", "pausePicture",
                             "blackBackdrop", "helpLeft", "helpRight"})
        want.push_back(name);
    ASSERT_EQ(want.size(), 272u);

    const std::vector<fk_Model*>& overlays = scene.getOverlays();
    ASSERT_EQ(overlays.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(nameOf(hud, overlays[i]), want[i]) << "entry " << i;
        // Every sprite hangs under the scene's camera, which is why SetUp must set the camera
        // before addToScene.
        EXPECT_EQ(overlays[i]->getParent(), &camera) << want[i] << " hangs under the camera";
        EXPECT_FALSE(static_cast<const fkut_SpriteModel*>(overlays[i])->isPlaced()) << want[i];
    }
}

TEST_F(HudScene, RemoveFromSceneTakesOnlyTheDisplaysSpritesAndIsHarmlessWhenEmpty) {
    fkut_SpriteModel other;
    // Removing from a scene where nothing is listed leaves the list empty and fails nothing.
    hud.removeFromScene(&scene);   // nothing listed yet
    EXPECT_TRUE(scene.getOverlays().empty());

    scene.addOverlay(&other);
    hud.addToScene(&scene, &window);
    hud.drawTitle(0, &scene);
    // The 272 sprites plus the foreign one. drawTitle after addToScene adds no second entries.
    ASSERT_EQ(scene.getOverlays().size(), 273u);
    hud.removeFromScene(&scene);
    ASSERT_EQ(scene.getOverlays().size(), 1u);
    EXPECT_EQ(scene.getOverlays()[0], &other);
    // A second removal finds nothing of the display's and keeps the foreign sprite.
    hud.removeFromScene(&scene);
    EXPECT_EQ(scene.getOverlays().size(), 1u);
}

// Sprites that lie in memory just before and just after a display's record are not its own.
TEST_F(HudScene, RemoveFromSceneKeepsTheSpritesOnEitherSideOfTheDisplay) {
    // One object lays the two foreign sprites directly beside the display in memory, so removal
    // must match the display's sprites exactly and not by nearby addresses.
    struct Neighbours {
        fkut_SpriteModel before;
        Hud display;
        fkut_SpriteModel after;
    };
    auto n = std::make_unique<Neighbours>();
    scene.addOverlay(&n->before);
    n->display.drawTitle(0, &scene);
    scene.addOverlay(&n->after);
    // The two neighbours plus the four sprites that drawTitle lists for this display.
    ASSERT_EQ(scene.getOverlays().size(), 6u);
    n->display.removeFromScene(&scene);
    EXPECT_EQ(scene.getOverlays(), (std::vector<fk_Model*>{&n->before, &n->after}));
}

// reset brings back the start of the display's own values and nothing else: help stays as the
// player left it, and the bars keep their sizes until the next play screen sets them.
TEST_F(HudScene, ResetRestoresTheDisplaysValuesButKeepsHelpAndSprites) {
    hud.addToScene(&scene, &window);
    // toggleHelp returns the new state; help starts shown, so the first toggle turns it off.
    EXPECT_FALSE(hud.toggleHelp());
    // Repeated draws move the eased HP rate below 1 and finish the combo slide, so the reset below
    // has values to restore.
    for (int i = 0; i < 10; ++i) {
        hud.drawHpGauges(0.2, 0.5, &scene);
        hud.drawCombo(5, &scene);
    }
    // Time runs at 6000 units per minute, so 3 × 6000 + 1 gives 3 minutes.
    hud.drawClear(3 * 6000 + 1, &scene);
    ASSERT_EQ(hud.timeMinutes, 3);
    ASSERT_LT(hud.shownPlayerHpRate, 1.0);
    ASSERT_TRUE(hud.comboSlideDone);
    const double barWidth = hud.playerHpBar.getPixelWidth();
    const double comboLeft = hud.comboLabel.getLeft();

    hud.reset();
    EXPECT_FALSE(hud.helpShown);
    expectStartValues(hud);
    EXPECT_EQ(hud.playerHpBar.getPixelWidth(), barWidth);
    EXPECT_EQ(hud.comboLabel.getLeft(), comboLeft);

    hud.removeFromScene(&scene);
    // After reset, help is still off, so drawHelp lists nothing.
    hud.drawHelp(&scene);
    EXPECT_TRUE(scene.getOverlays().empty()) << "help stays off after a restart";
}
