#pragma once

#include <functional>

#include "kit/scene/world.h"
#include "kit/sprite/sprite_model.h"

class fk_Window;

// The head-up display and the screen pictures: every flat picture the game shows over the 3D
// scene, as overlay sprites placed in window pixels (origin at the window's centre, x right,
// y up). Each picture is read and cut once, here; a number is shown by choosing among pre-cut
// digit sprites, one per numeral and place, so showing numbers never reads or cuts anything.
//
// Every screen starts from an emptied overlay (removeFromScene) except the pause screen, which
// lies over the last play screen. A draw operation places the sprites it needs and enters them
// into the scene's overlay list; a later entry covers an earlier one, and entering a listed
// sprite moves it to the end.
class Hud {
public:
    static constexpr int kNumerals = 10;
    static constexpr int kTimePlaces = 6;   // hundredths, tenths, seconds, tens, minutes, tens
    static constexpr int kScorePlaces = 8;
    static constexpr int kComboPlaces = 2;
    static constexpr int kSpriteCount = 272;

    // Reads the 26 pictures (paths relative to the working folder) into the 272 sprites, one
    // message per sprite whose picture cannot be read; such a sprite stays 2 x 2 without a
    // picture and ignores its cut. No sprite is placed.
    Hud();
    Hud(const Hud&) = delete;
    Hud& operator=(const Hud&) = delete;

    // Enters every sprite into the overlay and binds it to the scene window (the scene's camera
    // must be set first). Called once.
    void addToScene(fk_World* scene, fk_Window* window);
    // Takes all 272 sprites out of the overlay; sprites that are not listed are ignored.
    void removeFromScene(fk_World* scene);
    // The display's own values back to their start; helpShown and every sprite stay as they are.
    void reset();

    // --- screens ---
    // cursor 0 is the start item, 1 the quit item.
    void drawTitle(int cursor, fk_World* scene);
    // Play time in hundredths of a second as mm:ss:hh, capped at 09:59:99; a negative time
    // shows 0.
    void drawTime(int hundredths, fk_World* scene);
    void drawIcons(fk_World* scene);
    // Rates 0 to 1. Each shown rate follows its rate downward by at most 0.01 per call and
    // never rises (only reset raises it).
    void drawHpGauges(double playerRate, double enemyRate, fk_World* scene);
    // Stock 0 to 6: 30 pixels per cube, an 8-pixel sliver for none.
    void drawStockGauges(int playerStock, int enemyStock, fk_World* scene);
    // Rates 0 to 1: 180 pixels when full, the sliver at exactly 0; a rate that gives fewer than
    // 8 pixels leaves the bar's previous cut.
    void drawAnimaGauges(double playerRate, double enemyRate, fk_World* scene);
    // Two counters of eight places with leading zeros; a negative value shows 0, places above
    // the eighth are not shown.
    void drawScores(int first, int second, fk_World* scene);
    // Nothing below 2 (which also arms the next slide-in), at most 99; slides in from the
    // right by 20 pixels over the first calls.
    void drawCombo(int combo, fk_World* scene);
    void drawGameOver(fk_World* scene);
    // Clear time in hundredths of a second as m:ss:hh on the black backdrop, capped at
    // 9:59:99; a negative time shows 0.
    void drawClear(int hundredths, fk_World* scene);
    void drawPause(fk_World* scene);
    // Flips helpShown and answers its new value.
    bool toggleHelp();
    // The two help pictures, while helpShown.
    void drawHelp(fk_World* scene);

    // --- sprites, in member order (destroyed in reverse) ---
    // Digit arrays are indexed [numeral][place]; every sprite shows its numeral's cell.
    fkut_SpriteModel titlePicture;
    fkut_SpriteModel startItem;
    fkut_SpriteModel quitItem;
    fkut_SpriteModel cursorPicture;
    fkut_SpriteModel timeDigits[kNumerals][kTimePlaces];
    fkut_SpriteModel colons[2];
    fkut_SpriteModel firstScoreDigits[kNumerals][kScorePlaces];
    fkut_SpriteModel secondScoreDigits[kNumerals][kScorePlaces];
    fkut_SpriteModel playerIconBack;
    fkut_SpriteModel enemyIconBack;
    fkut_SpriteModel playerIcon;
    fkut_SpriteModel enemyIcon;
    fkut_SpriteModel playerGreyFrame;
    fkut_SpriteModel enemyGreyFrame;
    fkut_SpriteModel playerHpBar;
    fkut_SpriteModel playerHpFrame;
    fkut_SpriteModel enemyHpBar;
    fkut_SpriteModel enemyHpFrame;
    fkut_SpriteModel playerStockBar;
    fkut_SpriteModel playerStockFrame;
    fkut_SpriteModel enemyStockBar;
    fkut_SpriteModel enemyStockFrame;
    fkut_SpriteModel playerAnimaBar;
    fkut_SpriteModel playerAnimaFrame;
    fkut_SpriteModel enemyAnimaBar;
    fkut_SpriteModel enemyAnimaFrame;
    fkut_SpriteModel comboDigits[kNumerals][kComboPlaces];
    fkut_SpriteModel comboLabel;
    fkut_SpriteModel gameOverPicture;
    fkut_SpriteModel stageClearPicture;
    fkut_SpriteModel clearTimeLabel;
    fkut_SpriteModel pausePicture;
    fkut_SpriteModel blackBackdrop;
    fkut_SpriteModel helpLeft;
    fkut_SpriteModel helpRight;

    // --- the display's own values ---
    bool helpShown = true;   // survives reset
    int timeMinutes = 0;     // whole minutes of the last time shown, 0 to 9
    double shownPlayerHpRate = 1.0;
    double shownEnemyHpRate = 1.0;
    bool comboSlideDone = false;
    int comboSlideStep = 0;     // counts in steps of 4
    double comboOffset = 0.0;   // pixels to the left, 0 to 20

private:
    // Splits a time into timeMinutes (capped at 9) and the hundredths within the minute,
    // which it answers (below 6000).
    int splitMinutes(int hundredths);
    // Takes the time digits of the first five places out of the overlay (the sixth stays).
    void removeTimeDigits(fk_World* scene);
    // Calls visit(sprite) for all 272 sprites in the order they enter the scene.
    template <class Visit>
    void forEachSprite(Visit visit);
    // Whether model lies in memory from first up to end: for a listed model, whether it is one of
    // the sprites there. Models of other records compare too, hence the total order of less.
    static bool isAmong(const fk_Model* model, const void* first, const void* end) {
        const std::less<const void*> before;
        return !before(model, first) && before(model, end);
    }
    // Takes out of the overlay the listed models that pick answers true for. Only the listed
    // ones are looked at, a few dozen of the 272 sprites at any time, for the others would be
    // ignored anyway; and the list left is the same whatever the order of removal.
    template <class Pick>
    void removeListed(fk_World* scene, Pick pick) {
        fk_Model* listed[kSpriteCount];
        int count = 0;
        for (fk_Model* model : scene->getOverlays())
            if (count < kSpriteCount && pick(model)) listed[count++] = model;
        for (int i = 0; i < count; ++i) scene->removeOverlay(listed[i]);
    }
};
