// Every data file the game reads, missing and cut short, one at a time: the game is built in a
// folder of links to the real data with that one file removed or replaced by a cut copy, tells
// exactly the messages its readers owe for it, plays a few hundred frames and closes cleanly.
// A sanitized build runs one file of each reader, a second or so a case; QUORVANE_DAMAGED_ALL=1
// runs the whole table there too. One file of each reader is also replaced by what is no data
// file (a FIFO, a device, a huge file, a text whose second line runs past the readers' bound):
// each fails at once as the missing file does.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "kit/data_file.h"
#include "tests/game/fight_driver.h"
#include "tests/game/patched_data_folder.h"

namespace {

using namespace fight_test;
using patched_data::PatchedDataFolder;
namespace fs = std::filesystem;

enum Damage {
    Missing,
    Halved,           // the first half of its bytes
    LastLineHalved,   // text: everything up to the middle of its last line
    Fifo,             // a named pipe that nobody writes to
    Device,           // a link to /dev/zero, which never ends
    HugeSparse,       // 100 GiB, nearly all of it a hole
    OverLongLine,     // its first line, then a line longer than the readers' bound
};

const char* damageName(Damage d) {
    switch (d) {
    case Missing: return "missing";
    case Halved: return "halved";
    case LastLineHalved: return "last line halved";
    case Fifo: return "a FIFO";
    case Device: return "a device";
    case HugeSparse: return "a huge sparse file";
    case OverLongLine: return "an over-long line";
    }
    return "?";
}

using Messages = std::vector<std::string>;

Messages times(int count, const std::string& message) { return Messages(count, message); }
Messages operator+(Messages a, const Messages& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
Messages model(const std::string& name) { return {"[" + name + "] Read Error."}; }
Messages media(const std::string& name) { return {"error read[" + name + "]"}; }

// A character whose model fails is left empty: its joint file still reads (there is nothing to
// place), but every motion, having no joints to read into, fails in reading order.
Messages playerModelFails() {
    return model("vevodi.mqo") + model("vevodi_neutralpose.fkm") + model("vevodi_walk_front.fkm") +
           model("vevodi_walk_back.fkm") + model("vevodi_walk_right.fkm") + model("vevodi_walk_left.fkm") +
           model("vevodi_jump_rize.fkm") + model("vevodi_jump_spin.fkm") + model("vevodi_jump_fall.fkm") +
           times(2, "[vevodi_attack01.fkm] Read Error.") + model("vevodi_throw.fkm") + model("vevodi_damage.fkm");
}
Messages enemyModelFails() {
    return model("DadIzid.mqo") + model("dadizid_neutralpose.fkm") + model("dadizid_jojo01.fkm") +
           model("dadizid_jojo01_roop.fkm") + model("dadizid_jojo01_back.fkm");
}

// The floor reads its cube model once per cube and its joint file once per cube and once for
// the red cube; the circling cubes read theirs once per ring picture and once per thrown one.
constexpr int FloorCubes = Field::kCubeCount;
constexpr int RingAndThrownPictures = 2 * AroundCubes::kSlots;
// Sprites per display picture.
constexpr int TimeDigits = Hud::kNumerals * Hud::kTimePlaces;
constexpr int ScoreDigits = 2 * Hud::kNumerals * Hud::kScorePlaces;
constexpr int ComboDigits = Hud::kNumerals * Hud::kComboPlaces;

struct Case {
    std::string file;   // relative to the data folder
    Damage damage;
    Messages expected;
};

// What each file's damage costs. A model file that fails fails the same whether it or one of
// the textures it names is the file damaged.
std::vector<Case> cases() {
    std::vector<Case> table;
    auto both = [&](const std::string& file, const Messages& expected) {
        table.push_back({file, Missing, expected});
        table.push_back({file, Halved, expected});
    };
    auto text = [&](const std::string& file, const Messages& expected, const Messages& lastLineHalved) {
        both(file, expected);
        table.push_back({file, LastLineHalved, lastLineHalved});
    };

    // The characters. The model file ends in "Eof", which the reader does not need: the objects'
    // closing braces come before it, so a cut inside that last line still reads.
    text("vevodi/vevodi.mqo", playerModelFails(), {});
    text("dadizid/DadIzid_third.mqo", enemyModelFails(), {});
    both("vevodi/vevodi_face.png", playerModelFails());
    both("vevodi/vevodi_cloth.png", playerModelFails());
    both("vevodi/vevodi_blade.bmp", playerModelFails());
    // The blade's alpha mask is optional: a mask that does not read changes nothing.
    both("vevodi/vevodi_blade_a.bmp", {});
    both("dadizid/dadizid_rock.png", enemyModelFails());
    // A joint file's reader stops after the last joint's position: the end mark on its last line
    // is never read, so a cut there reads clean.
    text("vevodi/vevodi_setup.fkc", model("vevodi_setup.fkc"), {});
    text("dadizid/dadizid.fkc", model("dadizid.fkc"), {});
    for (const char* motion :
         {"vevodi_neutralpose.fkm", "vevodi_walk_front.fkm", "vevodi_walk_back.fkm", "vevodi_walk_right.fkm",
          "vevodi_walk_left.fkm", "vevodi_jump_rize.fkm", "vevodi_jump_spin.fkm", "vevodi_jump_fall.fkm",
          "vevodi_throw.fkm", "vevodi_damage.fkm"}) {
        text(std::string("vevodi/") + motion, model(motion), model(motion));
    }
    text("vevodi/vevodi_attack01.fkm", times(2, "[vevodi_attack01.fkm] Read Error."),
         times(2, "[vevodi_attack01.fkm] Read Error."));
    for (const char* motion :
         {"dadizid_neutralpose.fkm", "dadizid_jojo01.fkm", "dadizid_jojo01_roop.fkm", "dadizid_jojo01_back.fkm"}) {
        text(std::string("dadizid/") + motion, model(motion), model(motion));
    }

    // The floor and its background box.
    text("field/floorcube.mqo", times(FloorCubes, "[floorcube.mqo] Read Error."), {});
    both("field/floorcube.png", times(FloorCubes, "[floorcube.mqo] Read Error."));
    text("field/floorcube_red.mqo", model("floorcube_red.mqo"), {});
    text("field/floorcube.fkc", times(FloorCubes + 1, "[floorcube.fkc] Read Error."), {});
    both("image/bg_under.png", media("bg_under.png"));
    both("image/bg_over.png", media("bg_over.png"));
    both("image/bg_side.png", times(4, "error read[bg_side.png]"));

    // The circling cubes.
    text("quorvane_graph/aroundcube.mqo", times(RingAndThrownPictures, "[aroundcube.mqo] Read Error."), {});
    both("quorvane_graph/aroundcube.png", times(RingAndThrownPictures, "[aroundcube.mqo] Read Error."));
    text("quorvane_graph/aroundcube.fkc", times(RingAndThrownPictures, "[aroundcube.fkc] Read Error."), {});

    // The display: one message per sprite that shows the picture.
    struct Picture {
        const char* file;
        int sprites;
    };
    static const Picture pictures[] = {
        {"image/titleimage.png", 1},
        {"image/gamestart.png", 1},
        {"image/quit.png", 1},
        {"image/cursol.png", 1},
        {"image/interface/number_time.png", TimeDigits},
        {"image/interface/number_score.png", ScoreDigits},
        {"image/coron.png", 2},
        {"image/interface/p_icon_bg.png", 1},
        {"image/interface/e_icon_bg.png", 1},
        {"image/interface/vevodi_icon.png", 1},
        {"image/interface/rockking_icon.png", 1},
        {"image/interface/glayflame.png", 2},
        {"image/interface/HPgauge.png", 2},
        {"image/interface/HPgauge_flame.png", 2},
        {"image/interface/stockgauge.png", 2},
        {"image/interface/stockgauge_flame.png", 2},
        {"image/interface/animagauge.png", 2},
        {"image/interface/animagauge_flame.png", 2},
        {"image/interface/number_combo.png", ComboDigits},
        {"image/combo.png", 1},
        {"image/gameover_vevodi.png", 1},
        {"image/stageclear.png", 1},
        {"image/cleartime.png", 1},
        {"image/pause.png", 1},
        {"image/bg_black.png", 1},
        {"image/interface/help_act.png", 2},
    };
    for (const Picture& p : pictures) {
        const std::string name = fs::path(p.file).filename().string();
        both(p.file, times(p.sprites, "error read[" + name + "]"));
    }

    // The sounds. A halved stream still opens: its headers and first pages are whole, and the
    // stream's length is read from the last whole page. A halved effect still reads: its sample
    // chunk is taken to end where the file does, so it plays its first half.
    for (const char* sound : {"INNOCENT_FLIER.ogg", "GET_OVER_THE_WALL!!.ogg", "rival.ogg", "jump.wav", "damage.wav",
                              "get.wav", "fall.wav", "zr4_slash000.wav", "zr4_gun000.wav"}) {
        table.push_back({std::string("music/") + sound, Missing, media(sound)});
        table.push_back({std::string("music/") + sound, Halved, {}});
    }
    return table;
}

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string damaged(const std::string& whole, Damage damage) {
    if (damage == Halved) return whole.substr(0, whole.size() / 2);
    std::size_t end = whole.size();
    while (end > 0 && (whole[end - 1] == '\n' || whole[end - 1] == '\r')) --end;
    const std::size_t lastLine = whole.rfind('\n', end == 0 ? 0 : end - 1);
    const std::size_t start = lastLine == std::string::npos ? 0 : lastLine + 1;
    return whole.substr(0, start + (end - start) / 2);
}

// Writes the damaged file at target from the original.
void makeDamaged(Damage damage, const fs::path& target, const fs::path& original) {
    switch (damage) {
    case Missing: return;
    case Halved:
    case LastLineHalved: std::ofstream(target, std::ios::binary) << damaged(readAll(original), damage); return;
    case Fifo: ASSERT_EQ(mkfifo(target.c_str(), 0600), 0); return;
    case Device: fs::create_symlink("/dev/zero", target); return;
    case HugeSparse:
    case OverLongLine: {
        const std::string whole = readAll(original);
        const std::string firstLine = damage == OverLongLine ? whole.substr(0, whole.find('\n') + 1) : "";
        std::ofstream(target, std::ios::binary) << firstLine;
        const off_t size =
            damage == HugeSparse ? off_t{100} << 30 : static_cast<off_t>(firstLine.size() + fk_TextFileMaxBytes + 1);
        ASSERT_EQ(truncate(target.c_str(), size), 0);
        return;
    }
    }
}

struct DamagedFolder : PatchedDataFolder {
    DamagedFolder(const std::string& file, Damage damage)
        : PatchedDataFolder(file, [damage](const fs::path& target, const fs::path& original) {
              makeDamaged(damage, target, original);
          }) {}
};

// A few hundred frames of fighting with random keys, through game over and back into play;
// true when play was reached again after the restart.
bool playAWhile(Game& g, unsigned seed) {
    bool over = false, playedAgain = false;
    std::mt19937 random(seed);
    const char keys[] = {'C', 'V', 'X', 'Z', ' ', 'D', 'Q', 'H'};
    for (int frame = 0; frame < 300; ++frame) {
        g.keys.releaseAll();
        if (g.session.gameState != GameState::Play) {
            g.keys.hold('Z');
            g.keys.holdSpecial(FK_ENTER);
        } else {
            if (random() % 3 == 0) g.keys.hold(keys[random() % 8]);
            g.keys.holdSpecial(FK_LEFT + static_cast<int>(random() % 4));
        }
        if (frame == 150) g.player.damage(5);   // through game over and the restart
        if (!g.pass()) return false;
        over = over || g.session.gameState == GameState::GameOver;
        playedAgain = playedAgain || (over && g.session.gameState == GameState::Play);
    }
    return playedAgain;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif

// One file of each reader and each way it is read: a character's model, joints, motions (the
// one read twice), a PNG, a BMP texture and its optional mask, the floor's shared model and
// texture, a background side, the circling cubes' joints, a digit sheet, a stream, an effect.
bool representative(const std::string& file) {
    static const char* const files[] = {
        "vevodi/vevodi.mqo",
        "vevodi/vevodi_setup.fkc",
        "vevodi/vevodi_attack01.fkm",
        "dadizid/dadizid_rock.png",
        "vevodi/vevodi_blade.bmp",
        "vevodi/vevodi_blade_a.bmp",
        "field/floorcube.mqo",
        "field/floorcube.png",
        "image/bg_side.png",
        "quorvane_graph/aroundcube.fkc",
        "image/interface/number_score.png",
        "music/rival.ogg",
        "music/jump.wav",
    };
    return std::find(std::begin(files), std::end(files), file) != std::end(files);
}

TEST(DamagedData, EachFileMissingOrCutTellsWhatItsReaderOwes) {
    const char* all = std::getenv("QUORVANE_DAMAGED_ALL");
    const bool whole = !Sanitized || (all && std::string(all) == "1");
    unsigned seed = 1;
    int run = 0;
    for (const Case& c : cases()) {
        if (!whole && !representative(c.file)) continue;
        ++run;
        SCOPED_TRACE(c.file + " " + damageName(c.damage));
        DamagedFolder folder(c.file, c.damage);
        ASSERT_TRUE(folder.found);
        {
            Game g(folder.root.string());
            ASSERT_TRUE(g.working.entered);
            EXPECT_EQ(recordedMessages(), c.expected);
            EXPECT_TRUE(playAWhile(g, seed++));
        }
    }
    EXPECT_GE(run, whole ? 160 : 30);
}

bool textFile(const std::string& file) {
    for (const char* ending : {".mqo", ".fkc", ".fkm"})
        if (file.size() > 4 && file.compare(file.size() - 4, 4, ending) == 0) return true;
    return false;
}

// A file that is no data file (the type of each reader's file is checked before it is opened,
// its size before it is read) costs what the missing file costs, for one file of each reader.
TEST(DamagedData, EachFileReplacedByAFifoADeviceOrAHugeFileFailsAsAMissingOne) {
    unsigned seed = 1000;
    int run = 0;
    for (const Case& missing : cases()) {
        if (missing.damage != Missing || !representative(missing.file)) continue;
        for (Damage damage : {Fifo, Device, HugeSparse, OverLongLine}) {
            if (damage == OverLongLine && !textFile(missing.file)) continue;
            ++run;
            SCOPED_TRACE(missing.file + " " + damageName(damage));
            DamagedFolder folder(missing.file, damage);
            ASSERT_TRUE(folder.found);
            Game g(folder.root.string());
            ASSERT_TRUE(g.working.entered);
            EXPECT_EQ(recordedMessages(), missing.expected);
            EXPECT_TRUE(playAWhile(g, seed++));
        }
    }
    EXPECT_GE(run, 40);
}

// The table covers every file the data folder holds.
TEST(DamagedData, TheTableNamesEveryDataFile) {
    std::vector<std::string> named;
    for (const Case& c : cases()) named.push_back(c.file);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dataFolder())) {
        if (!entry.is_regular_file()) continue;
        const std::string relative = fs::relative(entry.path(), dataFolder()).string();
        EXPECT_NE(std::find(named.begin(), named.end(), relative), named.end()) << relative;
    }
}

}   // namespace
