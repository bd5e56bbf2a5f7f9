#pragma once

// The display's test pictures: a temporary working folder laid out like the game's data folder,
// holding the 26 pictures, each a flat colour of its own (and the digit sheets a colour per
// cell), so that a sprite can be found on screen by its colour. Also a recorder for the game's
// messages and names for the display's sprites.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/hud.h"
#include "game/user_message.h"
#include "tests/kit/display_fixtures.h"

namespace hud_test {

// Colour ids: every picture and every digit cell has one.
enum ColourId {
    Black = 0,
    Title = 1,
    Start,
    Quit,
    Cursor,
    Colon,
    TimeCell0 = 10,   // + numeral
    ScoreCell0 = 20,
    ComboCell0 = 30,
    PlayerIconBack = 40,
    EnemyIconBack,
    PlayerIcon,
    EnemyIcon,
    GreyFrame,
    HpBar,
    HpFrame,
    StockBar,
    StockFrame,
    AnimaBar,
    AnimaFrame,
    ComboLabel,
    GameOver,
    StageClear,
    ClearTime,
    Pause,
    Backdrop,
    Help,
    Unknown = -1,
};

inline display_test::Rgba colourOf(int id) { return {8 + 4 * id, 250 - 4 * id, 30 + (37 * id) % 200, 255}; }

// The id of a drawn colour, Black, or Unknown (tolerates one step of rounding in stretching).
inline int idOf(const display_test::Rgba& c) {
    if (c.r == 0 && c.g == 0 && c.b == 0) return Black;
    const int id = (c.r - 8 + 2) / 4;
    const display_test::Rgba want = colourOf(id);
    if (id < 1 || std::abs(c.r - want.r) > 1 || std::abs(c.g - want.g) > 1 || std::abs(c.b - want.b) > 1)
        return Unknown;
    return id;
}

struct Picture {
    const char* path;
    int width, height;
    int colour;   // for the digit sheets: the first cell's id, cells of cellWidth
    int cellWidth;
};

// Test sizes, chosen so that the play screen's blocks lie apart except where one covers
// another on purpose (icons over their backs, bars over their frames).
inline const std::vector<Picture>& pictures() {
    static const std::vector<Picture> all = {
        {"image/titleimage.png", 120, 60, Title, 0},
        {"image/gamestart.png", 145, 30, Start, 0},
        {"image/quit.png", 145, 30, Quit, 0},
        {"image/cursol.png", 30, 30, Cursor, 0},
        {"image/coron.png", 8, 30, Colon, 0},
        {"image/interface/number_time.png", 200, 30, TimeCell0, 20},
        {"image/interface/number_score.png", 150, 20, ScoreCell0, 15},
        {"image/interface/number_combo.png", 200, 30, ComboCell0, 20},
        {"image/interface/p_icon_bg.png", 40, 40, PlayerIconBack, 0},
        {"image/interface/e_icon_bg.png", 40, 40, EnemyIconBack, 0},
        {"image/interface/vevodi_icon.png", 24, 24, PlayerIcon, 0},
        {"image/interface/rockking_icon.png", 24, 24, EnemyIcon, 0},
        {"image/interface/glayflame.png", 30, 30, GreyFrame, 0},
        {"image/interface/HPgauge.png", 10, 12, HpBar, 0},
        {"image/interface/HPgauge_flame.png", 190, 16, HpFrame, 0},
        {"image/interface/stockgauge.png", 180, 30, StockBar, 0},
        {"image/interface/stockgauge_flame.png", 184, 24, StockFrame, 0},
        {"image/interface/animagauge.png", 180, 15, AnimaBar, 0},
        {"image/interface/animagauge_flame.png", 184, 18, AnimaFrame, 0},
        {"image/combo.png", 60, 20, ComboLabel, 0},
        {"image/gameover_vevodi.png", 100, 60, GameOver, 0},
        {"image/stageclear.png", 290, 60, StageClear, 0},
        {"image/cleartime.png", 150, 30, ClearTime, 0},
        {"image/pause.png", 290, 60, Pause, 0},
        {"image/bg_black.png", 100, 45, Backdrop, 0},
        {"image/interface/help_act.png", 200, 50, Help, 0},
    };
    return all;
}

inline std::vector<std::string>& recordedMessages() {
    static std::vector<std::string> messages;
    return messages;
}
inline void recordMessage(const std::string& text) { recordedMessages().push_back(text); }

// A test picture drawn at another size, its colours kept.
struct Resized {
    const char* path;
    int width, height;
};

// Works in a fresh folder holding the pictures (all but the skipped ones, the resized ones at
// their sizes) and records the game's messages; back to the old folder, and the folder gone,
// when it ends.
class PictureFolder {
public:
    explicit PictureFolder(const std::vector<std::string>& skipped = {}, const std::vector<Resized>& resized = {}) {
        char pattern[] = "/tmp/hud_pictures_XXXXXX";
        const char* made = ::mkdtemp(pattern);
        if (!made) {
            ADD_FAILURE() << "no temporary folder";
            return;
        }
        root_ = made;
        previous_ = std::filesystem::current_path();
        std::filesystem::create_directories(root_ / "image" / "interface");
        std::filesystem::current_path(root_);
        for (const Picture& p : pictures()) {
            bool skip = false;
            for (const std::string& s : skipped) skip = skip || s == p.path;
            if (skip) continue;
            Picture picture = p;
            for (const Resized& r : resized)
                if (std::string(r.path) == p.path) {
                    picture.width = r.width;
                    picture.height = r.height;
                }
            const bool written = display_test::writePNG(p.path, picture.width, picture.height, [picture](int x, int) {
                return colourOf(picture.cellWidth > 0 ? picture.colour + x / picture.cellWidth : picture.colour);
            });
            if (!written) ADD_FAILURE() << "cannot write " << p.path;
        }
        recordedMessages().clear();
        setUserMessageSink(recordMessage);
    }
    ~PictureFolder() {
        setUserMessageSink(nullptr);
        if (root_.empty()) return;
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    PictureFolder(const PictureFolder&) = delete;
    PictureFolder& operator=(const PictureFolder&) = delete;

private:
    std::filesystem::path root_, previous_;
};

// A sprite's name as the display calls it, with [numeral][place] for digits; "?" for a model
// that is none of the display's.
inline std::string nameOf(const Hud& hud, const fk_Model* model) {
    struct Single {
        const fkut_SpriteModel* sprite;
        const char* name;
    };
    const Single singles[] = {
        {&hud.titlePicture, "titlePicture"},
        {&hud.startItem, "startItem"},
        {&hud.quitItem, "quitItem"},
        {&hud.cursorPicture, "cursorPicture"},
        {&hud.colons[0], "colons[0]"},
        {&hud.colons[1], "colons[1]"},
        {&hud.playerIconBack, "playerIconBack"},
        {&hud.enemyIconBack, "enemyIconBack"},
        {&hud.playerIcon, "playerIcon"},
        {&hud.enemyIcon, "enemyIcon"},
        {&hud.playerGreyFrame, "playerGreyFrame"},
        {&hud.enemyGreyFrame, "enemyGreyFrame"},
        {&hud.playerHpBar, "playerHpBar"},
        {&hud.playerHpFrame, "playerHpFrame"},
        {&hud.enemyHpBar, "enemyHpBar"},
        {&hud.enemyHpFrame, "enemyHpFrame"},
        {&hud.playerStockBar, "playerStockBar"},
        {&hud.playerStockFrame, "playerStockFrame"},
        {&hud.enemyStockBar, "enemyStockBar"},
        {&hud.enemyStockFrame, "enemyStockFrame"},
        {&hud.playerAnimaBar, "playerAnimaBar"},
        {&hud.playerAnimaFrame, "playerAnimaFrame"},
        {&hud.enemyAnimaBar, "enemyAnimaBar"},
        {&hud.enemyAnimaFrame, "enemyAnimaFrame"},
        {&hud.comboLabel, "comboLabel"},
        {&hud.gameOverPicture, "gameOverPicture"},
        {&hud.stageClearPicture, "stageClearPicture"},
        {&hud.clearTimeLabel, "clearTimeLabel"},
        {&hud.pausePicture, "pausePicture"},
        {&hud.blackBackdrop, "blackBackdrop"},
        {&hud.helpLeft, "helpLeft"},
        {&hud.helpRight, "helpRight"},
    };
    for (const Single& s : singles)
        if (s.sprite == model) return s.name;
    auto digit = [](const char* array, int d, int p) {
        return std::string(array) + "[" + std::to_string(d) + "][" + std::to_string(p) + "]";
    };
    for (int d = 0; d < Hud::kNumerals; ++d) {
        for (int p = 0; p < Hud::kTimePlaces; ++p)
            if (&hud.timeDigits[d][p] == model) return digit("timeDigits", d, p);
        for (int p = 0; p < Hud::kScorePlaces; ++p) {
            if (&hud.firstScoreDigits[d][p] == model) return digit("firstScoreDigits", d, p);
            if (&hud.secondScoreDigits[d][p] == model) return digit("secondScoreDigits", d, p);
        }
        for (int p = 0; p < Hud::kComboPlaces; ++p)
            if (&hud.comboDigits[d][p] == model) return digit("comboDigits", d, p);
    }
    return "?";
}

}   // namespace hud_test
