// The display's construction: reading and cutting its pictures, entering its sprites into the
// scene, emptying the overlay and resetting its own values.

#include <string>

#include "game/hud.h"
#include "game/read_error.h"
#include "kit/scene/world.h"

namespace {

// Each digit sprite reads one whole sheet and then cuts a single cell from it, so a sheet file is
// read once per digit sprite.
constexpr const char* kTimeSheet = "image/interface/number_time.png";
constexpr const char* kScoreSheet = "image/interface/number_score.png";
constexpr const char* kComboSheet = "image/interface/number_combo.png";

// Cells of the digit sheets, numeral d at x = width x d.
constexpr double kTimeCellWidth = 20.0, kTimeCellHeight = 30.0;
// Score cells are narrower and shorter than time and combo cells: numeral 7 is cut at x = 105 as a
// 15 by 20 area on the score sheet, and at x = 140 as a 20 by 30 area on the time sheet.
constexpr double kScoreCellWidth = 15.0, kScoreCellHeight = 20.0;
constexpr double kComboCellWidth = 20.0, kComboCellHeight = 30.0;

// Each sprite reads its picture by itself, so a missing picture is told once per sprite that
// shows it, naming the file without its folder.
void readPicture(fkut_SpriteModel& sprite, const char* path) {
    // A failed read is only reported, and construction goes on with the next sprite.
    if (!sprite.loadPNG(path)) reportMediaReadError(path);
}

}   // namespace

// Every sprite the display can show is read here, before any screen is drawn. Digit sprites also
// get their cell cut now, so the draw methods only place and enter them.
Hud::Hud() {
    readPicture(titlePicture, "image/titleimage.png");
    readPicture(startItem, "image/gamestart.png");
    readPicture(quitItem, "image/quit.png");
    readPicture(cursorPicture, "image/cursol.png");

    // There is one sprite per numeral and place, because a sprite has one position and the same
    // numeral can show in two places at once. For example, timeDigits[3][p] is cut at x = 60 for
    // every place p.
    for (int d = 0; d < kNumerals; ++d)
        for (int p = 0; p < kTimePlaces; ++p) {
            readPicture(timeDigits[d][p], kTimeSheet);
            timeDigits[d][p].setImageArea(kTimeCellWidth * d, 0.0, kTimeCellWidth, kTimeCellHeight);
        }

    for (int d = 0; d < kNumerals; ++d)
        for (int p = 0; p < kScorePlaces; ++p) {
            // Both score counters are drawn at once, each in its own places, so each has a full
            // set of numeral sprites.
            readPicture(firstScoreDigits[d][p], kScoreSheet);
            readPicture(secondScoreDigits[d][p], kScoreSheet);
            firstScoreDigits[d][p].setImageArea(kScoreCellWidth * d, 0.0, kScoreCellWidth, kScoreCellHeight);
            secondScoreDigits[d][p].setImageArea(kScoreCellWidth * d, 0.0, kScoreCellWidth, kScoreCellHeight);
        }

    // There are two colon sprites from one file because the time shows two colons at once.
    readPicture(colons[0], "image/coron.png");
    readPicture(colons[1], "image/coron.png");

    readPicture(playerIconBack, "image/interface/p_icon_bg.png");
    readPicture(enemyIconBack, "image/interface/e_icon_bg.png");
    readPicture(playerIcon, "image/interface/vevodi_icon.png");
    readPicture(enemyIcon, "image/interface/rockking_icon.png");
    readPicture(playerGreyFrame, "image/interface/glayflame.png");
    readPicture(enemyGreyFrame, "image/interface/glayflame.png");
    readPicture(playerHpBar, "image/interface/HPgauge.png");
    readPicture(playerHpFrame, "image/interface/HPgauge_flame.png");
    readPicture(enemyHpBar, "image/interface/HPgauge.png");
    readPicture(enemyHpFrame, "image/interface/HPgauge_flame.png");
    readPicture(playerStockBar, "image/interface/stockgauge.png");
    readPicture(playerStockFrame, "image/interface/stockgauge_flame.png");
    readPicture(enemyStockBar, "image/interface/stockgauge.png");
    readPicture(enemyStockFrame, "image/interface/stockgauge_flame.png");
    readPicture(playerAnimaBar, "image/interface/animagauge.png");
    readPicture(playerAnimaFrame, "image/interface/animagauge_flame.png");
    readPicture(enemyAnimaBar, "image/interface/animagauge.png");
    readPicture(enemyAnimaFrame, "image/interface/animagauge_flame.png");

    for (int d = 0; d < kNumerals; ++d)
        for (int p = 0; p < kComboPlaces; ++p) {
            readPicture(comboDigits[d][p], kComboSheet);
            comboDigits[d][p].setImageArea(kComboCellWidth * d, 0.0, kComboCellWidth, kComboCellHeight);
        }

    readPicture(comboLabel, "image/combo.png");
    readPicture(gameOverPicture, "image/gameover_vevodi.png");
    readPicture(stageClearPicture, "image/stageclear.png");
    readPicture(clearTimeLabel, "image/cleartime.png");
    readPicture(pausePicture, "image/pause.png");
    readPicture(blackBackdrop, "image/bg_black.png");
    readPicture(helpLeft, "image/interface/help_act.png");
    // The help picture is read into two sprites, which the help screen places at two positions.
    readPicture(helpRight, "image/interface/help_act.png");
    // The display's own values start as their initialisers give them (help shown).
}

// Visits each sprite read by the constructor once, group by group in the constructor's order. A
// sprite added to the display must be listed here too, or addToScene will not enter it.
template <class Visit>
void Hud::forEachSprite(Visit visit) {
    for (fkut_SpriteModel* sprite : {&titlePicture, &startItem, &quitItem, &cursorPicture}) visit(*sprite);
    for (auto& numeral : timeDigits)
        for (fkut_SpriteModel& sprite : numeral) visit(sprite);
    for (int d = 0; d < kNumerals; ++d)
        for (int p = 0; p < kScorePlaces; ++p) {
            visit(firstScoreDigits[d][p]);
            visit(secondScoreDigits[d][p]);
        }
    for (fkut_SpriteModel& sprite : colons) visit(sprite);
    for (fkut_SpriteModel* sprite :
         {&playerIconBack, &enemyIconBack, &playerIcon, &enemyIcon, &playerGreyFrame, &enemyGreyFrame, &playerHpBar,
          &playerHpFrame, &enemyHpBar, &enemyHpFrame, &playerStockBar, &playerStockFrame, &enemyStockBar,
          &enemyStockFrame, &playerAnimaBar, &playerAnimaFrame, &enemyAnimaBar, &enemyAnimaFrame})
        visit(*sprite);
    for (auto& numeral : comboDigits)
        for (fkut_SpriteModel& sprite : numeral) visit(sprite);
    for (fkut_SpriteModel* sprite : {&comboLabel, &gameOverPicture, &stageClearPicture, &clearTimeLabel, &pausePicture,
                                     &blackBackdrop, &helpLeft, &helpRight})
        visit(*sprite);
}

void Hud::addToScene(fk_World* scene, fk_Window* window) {
    // Every sprite is entered as an overlay and bound to the window and scene, whichever screen
    // later uses it.
    forEachSprite([scene, window](fkut_SpriteModel& sprite) {
        scene->addOverlay(&sprite);
        sprite.bindToWindow(window, scene);
    });
}

// A listed model is one of this display's sprites when it lies within this record.
void Hud::removeFromScene(fk_World* scene) {
    // Removing by address range catches every sprite member at once, whichever draw method entered
    // it. This lets each play frame clear the display before drawing it again.
    removeListed(scene, [this](const fk_Model* model) { return isAmong(model, this, this + 1); });
}

void Hud::reset() {
    // Only the figures that draws carry from call to call go back to their start: the minute
    // count, both eased HP rates (to full), and the combo slide (from its first step). helpShown
    // keeps its toggled value.
    timeMinutes = 0;
    shownPlayerHpRate = 1.0;
    shownEnemyHpRate = 1.0;
    comboSlideDone = false;
    comboSlideStep = 0;
    comboOffset = 0.0;
}
