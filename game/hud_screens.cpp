// The display's screens: which sprites each one enters, where, with which numbers and in which
// order. Positions are top-left corners in window pixels (origin at the centre, y up).

#include <algorithm>

#include "game/hud.h"
#include "kit/scene/world.h"

namespace {

// Full width of the HP, stock and anima bars, in pixels.
constexpr double kBarWidth = 180.0;
constexpr double kStockCellWidth = 30.0, kStockBarHeight = 30.0;
constexpr double kAnimaBarHeight = 15.0;
// An empty stock or anima gauge shows this much of its picture (the kit cuts whole pixels).
constexpr double kEmptyGaugeWidth = 8.1;
constexpr double kHpEasePerCall = 0.01;

constexpr int kCentisecondsPerMinute = 6000;
constexpr int kMaxMinutes = 9;
constexpr int kMaxCombo = 99;
constexpr int kComboSlideEnd = 20;
constexpr int kComboSlideStride = 4;

void enterAt(fkut_SpriteModel& sprite, double x, double y, fk_World* scene) {
    sprite.setPosition(x, y);
    scene->addOverlay(&sprite);
}

// The shown rate follows a lower rate by one step per call, never below 0, and never rises.
void easeDown(double& shown, double rate) {
    if (rate < shown) shown = std::max(shown - kHpEasePerCall, 0.0);
}

}   // namespace

int Hud::splitMinutes(int hundredths) {
    int c = std::max(hundredths, 0);
    timeMinutes = 0;
    while (c >= kCentisecondsPerMinute && timeMinutes < kMaxMinutes) {
        c -= kCentisecondsPerMinute;
        ++timeMinutes;
    }
    if (timeMinutes == kMaxMinutes && c >= kCentisecondsPerMinute) c = kCentisecondsPerMinute - 1;
    return c;
}

void Hud::removeTimeDigits(fk_World* scene) {
    removeListed(scene, [this](const fk_Model* m) {
        for (const auto& numeral : timeDigits)
            if (isAmong(m, numeral, numeral + 5)) return true;
        return false;
    });
}

void Hud::drawTitle(int cursor, fk_World* scene) {
    scene->addOverlay(&titlePicture);   // never placed: stays centred on the window
    enterAt(startItem, -72.5, -100.0, scene);
    enterAt(quitItem, -72.5, -150.0, scene);
    enterAt(cursorPicture, -120.0, -100.0 - 50.0 * cursor, scene);
}

void Hud::drawTime(int hundredths, fk_World* scene) {
    int c = splitMinutes(hundredths);
    removeTimeDigits(scene);
    for (int p = 0; p < kTimePlaces; ++p) {
        int n = 0;
        if (p < 4) {
            n = c % 10;
            c /= 10;
        } else if (p == 4) {
            n = timeMinutes % 10;
        } else {
            n = timeMinutes / 10 % 10;
        }
        enterAt(timeDigits[n][p], 60.0 - 20.0 * p - 20.0 * (p / 2), -180.0, scene);
    }
    enterAt(colons[0], -35.0, -180.0, scene);
    enterAt(colons[1], 25.0, -180.0, scene);
}

void Hud::drawIcons(fk_World* scene) {
    enterAt(playerIconBack, -400.0, -25.0, scene);
    enterAt(enemyIconBack, 50.0, -25.0, scene);
    enterAt(playerIcon, -400.0, -25.0, scene);
    enterAt(enemyIcon, 50.0, -25.0, scene);
    enterAt(playerGreyFrame, -290.0, -115.0, scene);
    enterAt(enemyGreyFrame, 270.0, -115.0, scene);
}

void Hud::drawHpGauges(double playerRate, double enemyRate, fk_World* scene) {
    easeDown(shownPlayerHpRate, playerRate);
    easeDown(shownEnemyHpRate, enemyRate);
    enterAt(playerHpFrame, -270.0, -120.0, scene);
    enterAt(enemyHpFrame, 90.0, -120.0, scene);
    playerHpBar.setPixelSize(kBarWidth * shownPlayerHpRate, -1.0);
    enemyHpBar.setPixelSize(kBarWidth * shownEnemyHpRate, -1.0);
    enterAt(playerHpBar, -270.0, -120.0, scene);
    enterAt(enemyHpBar, 270.0 - kBarWidth * shownEnemyHpRate, -120.0, scene);   // right end at 270
}

void Hud::drawStockGauges(int playerStock, int enemyStock, fk_World* scene) {
    enterAt(playerStockFrame, -270.0, -145.0, scene);
    enterAt(enemyStockFrame, 90.0, -145.0, scene);
    auto width = [](int stock) { return stock == 0 ? kEmptyGaugeWidth : kStockCellWidth * stock; };
    playerStockBar.setImageArea(0.0, 0.0, width(playerStock), kStockBarHeight);
    enemyStockBar.setImageArea(0.0, 0.0, width(enemyStock), kStockBarHeight);
    enterAt(playerStockBar, -270.0, -145.0, scene);
    enterAt(enemyStockBar, 90.0, -145.0, scene);
}

void Hud::drawAnimaGauges(double playerRate, double enemyRate, fk_World* scene) {
    enterAt(playerAnimaFrame, -270.0, -180.0, scene);
    enterAt(enemyAnimaFrame, 90.0, -180.0, scene);
    // A width below 8 is refused by the cut, so a small rate keeps the bar's previous cut.
    auto width = [](double rate) { return rate == 0.0 ? kEmptyGaugeWidth : kBarWidth * rate; };
    playerAnimaBar.setImageArea(0.0, 0.0, width(playerRate), kAnimaBarHeight);
    enemyAnimaBar.setImageArea(0.0, 0.0, width(enemyRate), kAnimaBarHeight);
    enterAt(playerAnimaBar, -270.0, -180.0, scene);
    // Both anima bars grow to the right from the left end of their frames.
    enterAt(enemyAnimaBar, 90.0, -180.0, scene);
}

void Hud::drawScores(int first, int second, fk_World* scene) {
    first = std::max(first, 0);
    second = std::max(second, 0);
    removeListed(scene,
                 [this](const fk_Model* m) { return isAmong(m, firstScoreDigits, firstScoreDigits + kNumerals); });
    for (int p = 0; p < kScorePlaces; ++p) {
        enterAt(firstScoreDigits[first % 10][p], -160.0 - 15.0 * p, -200.0, scene);
        first /= 10;
    }
    removeListed(scene,
                 [this](const fk_Model* m) { return isAmong(m, secondScoreDigits, secondScoreDigits + kNumerals); });
    for (int p = 0; p < kScorePlaces; ++p) {
        enterAt(secondScoreDigits[second % 10][p], 250.0 - 15.0 * p, -200.0, scene);
        second /= 10;
    }
}

void Hud::drawCombo(int combo, fk_World* scene) {
    combo = std::min(combo, kMaxCombo);
    if (combo < 2) {
        comboSlideDone = false;
        return;
    }
    // A finished slide leaves the step at one stride, so only the first slide after reset
    // starts from 0.
    if (!comboSlideDone) {
        if (comboSlideStep < kComboSlideEnd) {
            comboOffset = comboSlideStep;
        } else {
            comboSlideStep = 0;
            comboSlideDone = true;
        }
        comboSlideStep += kComboSlideStride;
    } else {
        comboOffset = kComboSlideEnd;
    }
    enterAt(comboLabel, 318.0 - comboOffset, 125.0, scene);
    if (combo < 10) {
        enterAt(comboDigits[combo][1], 298.0 - comboOffset, 140.0, scene);
    } else {
        enterAt(comboDigits[combo % 10][0], 298.0 - comboOffset, 140.0, scene);
        enterAt(comboDigits[combo / 10][1], 278.0 - comboOffset, 140.0, scene);
    }
}

void Hud::drawGameOver(fk_World* scene) { enterAt(gameOverPicture, -400.0, 250.0, scene); }

void Hud::drawClear(int hundredths, fk_World* scene) {
    enterAt(blackBackdrop, -400.0, 250.0, scene);
    enterAt(stageClearPicture, -145.0, 70.0, scene);
    enterAt(clearTimeLabel, -140.0, -80.0, scene);
    int c = splitMinutes(hundredths);
    removeTimeDigits(scene);
    for (int p = 0; p < 4; ++p) {
        enterAt(timeDigits[c % 10][p], 120.0 - 20.0 * p - 10.0 * (p / 2), -80.0, scene);
        c /= 10;
    }
    enterAt(timeDigits[timeMinutes][4], 20.0, -80.0, scene);   // one minute digit under the cap
    enterAt(colons[0], 42.0, -80.0, scene);
    enterAt(colons[1], 92.0, -80.0, scene);
}

void Hud::drawPause(fk_World* scene) { enterAt(pausePicture, -145.0, 70.0, scene); }

bool Hud::toggleHelp() {
    helpShown = !helpShown;
    return helpShown;
}

void Hud::drawHelp(fk_World* scene) {
    if (!helpShown) return;
    enterAt(helpLeft, -400.0, 225.0, scene);
    enterAt(helpRight, 200.0, 225.0, scene);
}
