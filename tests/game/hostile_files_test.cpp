// Hostile files through every real reader of a data file: a device that never ends, a FIFO that
// nobody writes to, a huge sparse file and a file just past the readers' bound. Each reader
// answers as it does for a missing file, at once (a reader that waited would hang this test until
// its time-out) and refusing before it allocates anything of the file's size: while a read runs,
// the program's C++ allocations are watched and one beyond a bound ends it. Then files that open
// but do not decode, through the game: a damaged large sheet that many sprites cut, decoded once
// and told for each sprite, and music whose refusal leaks inside libvorbisfile.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "characters/character_model.h"
#include "kit/audio/audio.h"
#include "kit/data_file.h"
#include "kit/image/image.h"
#include "kit/image/picture_cache.h"
#include "kit/shape/index_face_set.h"
#include "kit/sprite/sprite_model.h"
#include "tests/characters/model_fixtures.h"
#include "tests/game/fight_driver.h"
#include "tests/game/patched_data_folder.h"
#include "tests/kit/display_allocations.h"

namespace {

namespace fs = std::filesystem;
using namespace model_fixtures;

enum class Hostile { Device, Fifo, HugeSparse, PastTheBound };

const char* nameOf(Hostile h) {
    switch (h) {
    case Hostile::Device: return "a device";
    case Hostile::Fifo: return "a FIFO";
    case Hostile::HugeSparse: return "a huge sparse file";
    case Hostile::PastTheBound: return "its first line, then a line past the bound";
    }
    return "?";
}

// Makes the hostile file at path; firstLine starts the file past the reader's bound.
void make(Hostile h, const std::string& path, const std::string& firstLine, std::size_t bound) {
    std::remove(path.c_str());
    switch (h) {
    case Hostile::Device: ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0); return;
    case Hostile::Fifo: ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); return;
    case Hostile::HugeSparse:
    case Hostile::PastTheBound: {
        std::ofstream(path, std::ios::binary) << (h == Hostile::PastTheBound ? firstLine : "");
        const off_t size =
            h == Hostile::HugeSparse ? off_t{100} << 30 : static_cast<off_t>(firstLine.size() + bound + 1);
        ASSERT_EQ(truncate(path.c_str(), size), 0);
        return;
    }
    }
}

// Nothing that a refused read allocates comes near the file's size.
constexpr std::size_t kRefusedReadBytes = 1 << 20;
// A reader that went on reading anyway is stopped here rather than when memory runs out.
constexpr std::size_t kRunawayBytes = std::size_t{64} << 20;

// Runs the read with the program's allocations watched; answers its result and the largest
// single allocation it made.
bool watched(const std::function<bool()>& read, std::size_t& largest) {
    display_test::refuseAllocationsAbove(kRunawayBytes);
    display_test::countAllocations(true);
    const bool result = read();
    display_test::countAllocations(false);
    display_test::refuseAllocationsAbove(0);
    largest = display_test::largestAllocation();
    return result;
}

struct Reader {
    const char* name;
    const char* file;        // the hostile file's name (a texture's reader is chosen by it)
    const char* firstLine;   // what the reader's own files start with
    // Reads the file at path; answers what it answered.
    std::function<bool(const std::string& path)> read;
    bool answers;                              // the answer for a missing file
    std::size_t bound = fk_DataFileMaxBytes;   // the longest file the reader takes
};

TEST(HostileFiles, EveryReaderAnswersAsForAMissingFileAtOnceAndWithoutReadingIt) {
    const std::string dir = folder("hostile/");
    // A character with joints for the joint and motion files, and a bitmap texture whose alpha
    // mask is the hostile file.
    ASSERT_TRUE(writeBMP(dir + "skin.bmp", 4, 4, solid({10, 20, 30})));
    const std::string masked =
        writeText(dir + "masked.mqo", modelText({materialLine("m", "skin.bmp")}, triangleObject("o", "0")));
    CharacterModel figure;
    ASSERT_TRUE(figure.readMQO(writeText(dir + "figure.mqo", plainFigure(3))));
    fk_AudioStream music;
    fk_AudioWavBuffer effect;

    const Reader readers[] = {
        {"PNG picture", "picture.png", "\x89PNG\r\n\x1a\n",
         [](const std::string& p) {
             fk_Image i;
             return i.loadPNG(p);
         },
         false},
        {"BMP picture", "picture.bmp", "BM",
         [](const std::string& p) {
             fk_Image i;
             return i.loadBMP(p);
         },
         false},
        {"JPEG picture", "picture.jpg", "\xff\xd8\xff",
         [](const std::string& p) {
             fk_Image i;
             return i.loadJPEG(p);
         },
         false},
        {"music stream", "music.ogg", "OggS", [&](const std::string& p) { return music.open(p); }, false},
        {"sound effect", "effect.wav", "RIFF", [&](const std::string& p) { return effect.open(p); }, false},
        {"kit's model object reader", "object.mqo", "Metasequoia Document\n",
         [](const std::string& p) {
             fk_IndexFaceSet mesh;
             return mesh.loadMQOObject(p, "o");
         },
         false, fk_TextFileMaxBytes},
        {"character model", "model.mqo", "Metasequoia Document\n",
         [](const std::string& p) {
             CharacterModel model;
             const bool read = model.readMQO(p);
             return read || model.jointCount != 0;
         },
         false, fk_TextFileMaxBytes},
        {"joint file", "joints.fkc", "FKC_HEADER_0.2\n", [&](const std::string& p) { return figure.readFKC(p); }, false,
         fk_TextFileMaxBytes},
        {"motion file", "motion.fkm", "FKM_HEADER_0.3\n",
         [&](const std::string& p) { return figure.readFKM(p) || !figure.motions.empty(); }, false,
         fk_TextFileMaxBytes},
        // The mask is optional: the texture keeps its own alpha.
        {"alpha mask of a bitmap texture", "skin_a.bmp", "BM",
         [&](const std::string&) {
             CharacterModel model;
             return model.readMQO(masked) && model.textures[0]->getPixelAlpha(1, 1) == 255;
         },
         true},
    };
    for (const Reader& r : readers) {
        const std::string path = dir + r.file;
        std::remove(path.c_str());
        std::size_t largest = 0;
        EXPECT_EQ(watched([&] { return r.read(path); }, largest), r.answers) << r.name << ": missing";
        for (Hostile h : {Hostile::Device, Hostile::Fifo, Hostile::HugeSparse, Hostile::PastTheBound}) {
            SCOPED_TRACE(std::string(r.name) + ", " + nameOf(h));
            make(h, path, r.firstLine, r.bound);
            EXPECT_EQ(watched([&] { return r.read(path); }, largest), r.answers);
            EXPECT_LE(largest, kRefusedReadBytes);
        }
        std::remove(path.c_str());
    }
}

// A sheet of 16384 x 64 pixels whose last image data is damaged: decoding it goes through nearly
// every row before the fault shows.
std::vector<unsigned char> damagedLargeSheet() {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 16384;
    image.height = 64;
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(image.width) * image.height * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned char>(i * 7 % 251);
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr)) return {};
    std::vector<unsigned char> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr)) return {};
    out.resize(size);
    // The IEND chunk is the last 12 bytes; just before it ends the last IDAT's data and checksum.
    if (out.size() > 40) out[out.size() - 20] ^= 0xff;
    return out;
}

TEST(HostileFiles, ADamagedLargeSheetCutIntoManySpritesIsDecodedOnceAndFailsForEach) {
    const std::vector<unsigned char> sheet = damagedLargeSheet();
    ASSERT_FALSE(sheet.empty());
    const std::string path = folder("hostile/") + "number_score.png";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(sheet.data()), static_cast<std::streamsize>(sheet.size()));
    // As many sprites as the display cuts from its score sheet.
    constexpr int kSprites = 160;
    std::vector<fkut_SpriteModel> sprites(kSprites);
    const unsigned long decodes = fk_PictureCache::decodeCount();
    for (fkut_SpriteModel& sprite : sprites) {
        std::size_t largest = 0;
        EXPECT_FALSE(watched([&] { return sprite.loadPNG(path); }, largest));
        EXPECT_LE(largest, std::size_t{16384} * 64 * 4 + kRefusedReadBytes) << "no more than the sheet's pixels";
    }
    EXPECT_EQ(fk_PictureCache::decodeCount(), decodes + 1);
}

// The game tells the damaged score sheet once for each of its sprites, and decodes no more files
// than it does from the whole data set.
TEST(HostileFiles, TheGameTellsADamagedLargeSheetForEachSpriteAndDecodesItOnce) {
    const std::vector<unsigned char> sheet = damagedLargeSheet();
    ASSERT_FALSE(sheet.empty());
    patched_data::PatchedDataFolder damaged(
        "image/interface/number_score.png", [&](const fs::path& target, const fs::path&) {
            std::ofstream(target, std::ios::binary)
                .write(reinterpret_cast<const char*>(sheet.data()), static_cast<std::streamsize>(sheet.size()));
        });
    ASSERT_TRUE(damaged.found);
    auto decodesOfAGame = [](const std::string& folder, std::vector<std::string>& messages) {
        fk_PictureCache::clear();
        const unsigned long before = fk_PictureCache::decodeCount();
        fight_test::Game game(folder);
        EXPECT_TRUE(game.working.entered);
        messages = fight_test::recordedMessages();
        game.startPlay();
        game.frames(30);
        return fk_PictureCache::decodeCount() - before;
    };
    std::vector<std::string> messages;
    const unsigned long damagedDecodes = decodesOfAGame(damaged.root.string(), messages);
    EXPECT_EQ(messages,
              std::vector<std::string>(2 * Hud::kNumerals * Hud::kScorePlaces, "error read[number_score.png]"));
    const unsigned long wholeDecodes = decodesOfAGame(dataFolder(), messages);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(damagedDecodes, wholeDecodes);
    EXPECT_GT(wholeDecodes, 20u);
}

// Music that libvorbisfile refuses while losing what it read of it: the game tells it as
// unreadable and goes on, and a sanitized run ends without a leak report.
TEST(HostileFiles, MusicThatTheLibraryRefusesWithALeakOfItsOwnIsToldAsUnreadable) {
    patched_data::PatchedDataFolder damaged("music/rival.ogg", [](const fs::path& target, const fs::path&) {
        fs::copy_file(std::string(QUORVANE_AUDIO_FIXTURES) + "/leaking_chain.ogg", target);
    });
    ASSERT_TRUE(damaged.found);
    fight_test::Game game(damaged.root.string());
    ASSERT_TRUE(game.working.entered);
    EXPECT_EQ(fight_test::recordedMessages(), std::vector<std::string>{"error read[rival.ogg]"});
    game.startPlay();
    game.frames(30);
    EXPECT_EQ(game.session.gameState, GameState::Play);
}

}   // namespace
