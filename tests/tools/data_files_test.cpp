// The pictures and sounds of the generated data set, read with the kit's own readers at the
// sizes and lengths the display's layout and the sound set need.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <vorbis/vorbisfile.h>

#include "kit/audio/audio.h"
#include "kit/image/image.h"
#include "kit/scene/model.h"
#include "tests/tools/data_folder.h"

namespace {

struct PictureCase {
    const char* path;
    int minWidth, maxWidth, minHeight, maxHeight;
};

// Sizes the layout needs: number sheets hold ten cells of the cut's width, the full-screen
// pictures cover the window from (-400, 250), the help picture sits at x -400 and 200 (so about
// 200 wide), the bars reach the widths they are cut or stretched to. A cut is clamped to its
// picture, so a sheet or a gauge lower than its cut shows at its own height, and a picture lower
// than 8 pixels takes no cut at all. The play screen's pictures hang below the window's middle,
// over the arena: their heights are kept to what stays legible. The pause plate is a thin band.
const PictureCase kPictures[] = {
    {"image/interface/number_time.png", 200, 200, 16, 30},
    {"image/interface/number_score.png", 150, 150, 12, 20},
    {"image/interface/number_combo.png", 200, 200, 16, 30},
    {"image/interface/stockgauge.png", 180, 200, 8, 16},
    {"image/interface/animagauge.png", 181, 200, 8, 12},
    {"image/interface/HPgauge.png", 8, 200, 8, 12},
    {"image/interface/stockgauge_flame.png", 180, 200, 8, 16},
    {"image/interface/animagauge_flame.png", 180, 200, 8, 12},
    {"image/interface/HPgauge_flame.png", 180, 200, 8, 12},
    {"image/gameover_vevodi.png", 800, 800, 475, 475},
    {"image/bg_black.png", 800, 800, 475, 475},
    {"image/interface/help_act.png", 200, 200, 60, 450},
    {"image/titleimage.png", 800, 800, 450, 450},
    {"image/gamestart.png", 145, 145, 20, 60},
    {"image/quit.png", 145, 145, 20, 60},
    {"image/cursol.png", 20, 60, 20, 60},
    {"image/coron.png", 4, 12, 12, 30},
    {"image/combo.png", 40, 100, 15, 30},
    {"image/pause.png", 290, 290, 24, 40},
    {"image/stageclear.png", 290, 290, 40, 100},
    {"image/cleartime.png", 100, 160, 16, 30},
    {"image/interface/p_icon_bg.png", 40, 56, 40, 56},
    {"image/interface/e_icon_bg.png", 40, 56, 40, 56},
    {"image/interface/vevodi_icon.png", 40, 56, 40, 56},
    {"image/interface/rockking_icon.png", 40, 56, 40, 56},
    {"image/interface/glayflame.png", 4, 12, 40, 80},
    // The background panels are 4096 wide: 1024 pixels, about a window pixel each seen from the arena.
    {"image/bg_under.png", 1024, 1024, 1024, 1024},
    {"image/bg_over.png", 1024, 1024, 1024, 1024},
    {"image/bg_side.png", 1024, 1024, 1024, 1024},
};

int opaquePixels(const fk_Image& image, int x0, int y0, int w, int h) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) n += image.getPixelAlpha(x, y) > 128 ? 1 : 0;
    return n;
}

TEST(DataPictures, EveryPictureDecodesAtTheSizeTheLayoutNeeds) {
    for (const PictureCase& c : kPictures) {
        SCOPED_TRACE(c.path);
        fk_Image image(0, 0);
        ASSERT_TRUE(image.loadPNG(dataPath(c.path)));
        EXPECT_GE(image.getWidth(), c.minWidth);
        EXPECT_LE(image.getWidth(), c.maxWidth);
        EXPECT_GE(image.getHeight(), c.minHeight);
        EXPECT_LE(image.getHeight(), c.maxHeight);
        // Nothing is blank: some part of every picture is drawn.
        EXPECT_GT(opaquePixels(image, 0, 0, image.getWidth(), image.getHeight()), 0);
    }
}

// The help pictures hang from the top edge (y 225) and are entered after the combo display,
// whose digits start at y 140 on the right: taller help would hide the combo.
TEST(DataPictures, HelpEndsAboveTheComboDisplay) {
    fk_Image help(0, 0);
    ASSERT_TRUE(help.loadPNG(dataPath("image/interface/help_act.png")));
    EXPECT_LE(help.getHeight(), 225 - 140);
}

// Every cell of a sheet, over the sheet's whole height (no taller than the cut), holds a numeral
// of its own inside the cell.
TEST(DataPictures, NumberSheetsShowTenDifferentNumerals) {
    struct Sheet {
        const char* path;
        int cellW;
    };
    for (Sheet s : {Sheet{"image/interface/number_time.png", 20}, Sheet{"image/interface/number_score.png", 15},
                    Sheet{"image/interface/number_combo.png", 20}}) {
        SCOPED_TRACE(s.path);
        fk_Image image(0, 0);
        ASSERT_TRUE(image.loadPNG(dataPath(s.path)));
        const int cellH = image.getHeight();
        std::set<std::vector<int>> cells;
        for (int d = 0; d < 10; ++d) {
            std::vector<int> alpha;
            for (int y = 0; y < cellH; ++y)
                for (int x = 0; x < s.cellW; ++x) alpha.push_back(image.getPixelAlpha(s.cellW * d + x, y));
            EXPECT_GT(opaquePixels(image, s.cellW * d, 0, s.cellW, cellH), s.cellW) << "numeral " << d;
            // A glyph must stay inside its cell: the cell's outer columns are clear.
            int edge = 0;
            for (int y = 0; y < cellH; ++y)
                edge += image.getPixelAlpha(s.cellW * d, y) + image.getPixelAlpha(s.cellW * d + s.cellW - 1, y);
            EXPECT_LT(edge, 255 * 3) << "numeral " << d;
            cells.insert(alpha);
        }
        EXPECT_EQ(cells.size(), 10u);
    }
}

TEST(DataPictures, StockGaugeShowsOneCellPerCubeAndTheBackdropsLetTheSceneThrough) {
    fk_Image stock(0, 0);
    ASSERT_TRUE(stock.loadPNG(dataPath("image/interface/stockgauge.png")));
    const int h = stock.getHeight();
    for (int cube = 0; cube < 6; ++cube) EXPECT_GT(opaquePixels(stock, 30 * cube, 0, 30, h), 30 * h / 2) << cube;
    for (const char* path : {"image/bg_black.png", "image/gameover_vevodi.png"}) {
        fk_Image image(0, 0);
        ASSERT_TRUE(image.loadPNG(dataPath(path)));
        int a = image.getPixelAlpha(10, 10);
        EXPECT_GT(a, 100) << path;
        EXPECT_LT(a, 255) << path;
    }
}

// The box of background panels placed as the floor places them (centre, a point just beyond
// it), turned by the kit. Each panel shows its picture over 4096 x 4096 in its model's x-y
// plane, top toward the model's +y.
struct Panel {
    const char* picture;
    double place[3], focus[3];
};
const Panel kPanels[6] = {
    {"image/bg_under.png", {0, -1010, 0}, {0, -1025, 0}},
    {"image/bg_over.png", {0, 3060, 0}, {0, 3080, 0}},
    {"image/bg_side.png", {2048, 1024, 0}, {2050, 1024, 0}},
    {"image/bg_side.png", {0, 1024, 2048}, {0, 1024, 2050}},
    {"image/bg_side.png", {-2048, 1024, 0}, {-2050, 1024, 0}},
    {"image/bg_side.png", {0, 1024, -2048}, {0, 1024, -2050}},
};

struct Rgb {
    int r, g, b;
};

// The colour a panel shows at a global point of its plane (the nearest pixel, inside the picture).
// halfTurned lays the panel the other way round in its plane.
Rgb shownAt(const fk_Image& image, const fk_Model& model, fk_Vector p, bool halfTurned = false) {
    double c[16];
    model.getGlobalMatrix(c);
    const fk_Vector d(p.x - c[12], p.y - c[13], p.z - c[14]);
    double x = d.x * c[0] + d.y * c[1] + d.z * c[2], y = d.x * c[4] + d.y * c[5] + d.z * c[6];
    if (halfTurned) x = -x, y = -y;
    int i = static_cast<int>(std::floor((x + 2048) / 4096 * image.getWidth()));
    int j = static_cast<int>(std::floor((2048 - y) / 4096 * image.getHeight()));
    i = std::clamp(i, 0, image.getWidth() - 1);
    j = std::clamp(j, 0, image.getHeight() - 1);
    return {image.getPixelRed(i, j), image.getPixelGreen(i, j), image.getPixelBlue(i, j)};
}

double difference(Rgb a, Rgb b) { return (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b)) / 3.0; }

// Where two panels meet they show the same colours, so the box has no seams: every side's row at
// the height of the under panel and of the over panel against that panel's edge (the over panel
// either way round), and each side's right edge against the next side's left edge.
TEST(DataPictures, TheBackgroundBoxJoinsWithoutSeams) {
    fk_Image images[6];
    fk_Model models[6];
    for (int k = 0; k < 6; ++k) {
        ASSERT_TRUE(images[k].loadPNG(dataPath(kPanels[k].picture))) << kPanels[k].picture;
        models[k].glPlaceAt(kPanels[k].place[0], kPanels[k].place[1], kPanels[k].place[2]);
        models[k].glFocus(kPanels[k].focus[0], kPanels[k].focus[1], kPanels[k].focus[2]);
    }
    struct Join {
        const char* name;
        int panel;
        double height;
        bool halfTurned;
    };
    for (Join join : {Join{"floor", 0, -1010, false}, Join{"ceiling", 1, 3060, false},
                      Join{"ceiling half turned", 1, 3060, true}}) {
        for (int side = 2; side < 6; ++side) {
            double sum = 0;
            int n = 0;
            for (double along = -2040; along <= 2040; along += 8, ++n) {
                // A point of the side's bottom or top edge: the side's centre moved along the wall.
                double c[16];
                models[side].getGlobalMatrix(c);
                const fk_Vector p(c[12] + c[0] * along, join.height, c[14] + c[2] * along);
                sum += difference(shownAt(images[side], models[side], p),
                                  shownAt(images[join.panel], models[join.panel], p, join.halfTurned));
            }
            EXPECT_LT(sum / n, 4.0) << join.name << " against side " << side - 1;
        }
    }
    for (int side = 2; side < 6; ++side) {
        const int next = side == 5 ? 2 : side + 1;
        double sum = 0;
        int n = 0;
        for (double y = -1000; y <= 3050; y += 8, ++n) {
            double c[16];
            models[side].getGlobalMatrix(c);
            // The corner at the side's right edge (its model's +x).
            const fk_Vector p(c[12] + c[0] * 2048, y, c[14] + c[2] * 2048);
            sum += difference(shownAt(images[side], models[side], p), shownAt(images[next], models[next], p));
        }
        EXPECT_LT(sum / n, 4.0) << "corner of side " << side - 1;
    }
}

struct SoundCase {
    const char* path;
    double minSeconds, maxSeconds;
};

const SoundCase kMusic[] = {
    {"music/INNOCENT_FLIER.ogg", 2.0, 10.0},
    {"music/GET_OVER_THE_WALL!!.ogg", 2.0, 10.0},
    {"music/rival.ogg", 2.0, 10.0},
};

const SoundCase kEffects[] = {
    {"music/jump.wav", 0.1, 0.5}, {"music/damage.wav", 0.15, 0.6},      {"music/get.wav", 0.15, 0.6},
    {"music/fall.wav", 0.4, 1.5}, {"music/zr4_slash000.wav", 0.1, 0.6}, {"music/zr4_gun000.wav", 0.1, 0.6},
};

TEST(DataSounds, MusicIsShortRealVorbisThatTheKitOpens) {
    for (const SoundCase& c : kMusic) {
        SCOPED_TRACE(c.path);
        OggVorbis_File vf;
        ASSERT_EQ(ov_fopen(dataPath(c.path).c_str(), &vf), 0);
        double seconds = ov_time_total(&vf, -1);
        EXPECT_GE(seconds, c.minSeconds);
        EXPECT_LE(seconds, c.maxSeconds);
        // Decode the whole stream: it holds sound, not silence.
        float peak = 0;
        long decoded = 0;
        int section = 0;
        for (;;) {
            float** pcm = nullptr;
            long n = ov_read_float(&vf, &pcm, 4096, &section);
            if (n <= 0) {
                EXPECT_EQ(n, 0) << "decode error";
                break;
            }
            for (long i = 0; i < n; ++i) peak = std::max(peak, std::fabs(pcm[0][i]));
            decoded += n;
        }
        EXPECT_EQ(decoded, ov_pcm_total(&vf, -1));
        EXPECT_GT(peak, 0.3f);
        ov_clear(&vf);
        fk_AudioStream stream;
        EXPECT_TRUE(stream.open(dataPath(c.path)));
        EXPECT_NEAR(stream.getLengthSeconds(), seconds, 0.01);
    }
}

uint32_t le32(const std::string& s, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(s[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(s[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(s[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(s[at + 3])) << 24;
}
uint16_t le16(const std::string& s, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(s[at]) | static_cast<unsigned char>(s[at + 1]) << 8);
}

TEST(DataSounds, EffectsAre16BitPcmWavesOfTheirLengthThatTheKitOpens) {
    for (const SoundCase& c : kEffects) {
        SCOPED_TRACE(c.path);
        std::ifstream in(dataPath(c.path), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_GE(bytes.size(), 44u);
        EXPECT_EQ(bytes.substr(0, 4), "RIFF");
        EXPECT_EQ(le32(bytes, 4), bytes.size() - 8);
        EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(le16(bytes, 20), 1);   // PCM
        uint16_t channels = le16(bytes, 22);
        uint32_t rate = le32(bytes, 24);
        EXPECT_EQ(le16(bytes, 34), 16);
        EXPECT_EQ(le16(bytes, 32), channels * 2);
        ASSERT_EQ(bytes.substr(36, 4), "data");
        uint32_t dataBytes = le32(bytes, 40);
        ASSERT_EQ(dataBytes, bytes.size() - 44);
        double seconds = static_cast<double>(dataBytes) / (rate * channels * 2);
        EXPECT_GE(seconds, c.minSeconds);
        EXPECT_LE(seconds, c.maxSeconds);
        int peak = 0;
        for (size_t i = 44; i + 1 < bytes.size(); i += 2)
            peak = std::max(peak, std::abs(static_cast<int16_t>(le16(bytes, i))));
        EXPECT_GT(peak, 10000);
        fk_AudioWavBuffer wav;
        EXPECT_TRUE(wav.open(dataPath(c.path)));
        EXPECT_NEAR(wav.getLengthSeconds(), seconds, 0.01);
    }
}

// The game plays its effects as they are, over one another: none may stand out. Loudness here
// is the RMS over the part that sounds, from the first to the last 10 ms block that comes within
// 30 dB of the loudest block.
double activeLoudness(const std::string& bytes) {
    const size_t count = (bytes.size() - 44) / 2;
    const uint32_t rate = le32(bytes, 24);
    const size_t block = rate / 100;
    std::vector<double> power;
    for (size_t start = 0; start + block <= count; start += block) {
        double sum = 0;
        for (size_t i = start; i < start + block; ++i) {
            const double v = static_cast<int16_t>(le16(bytes, 44 + 2 * i)) / 32768.0;
            sum += v * v;
        }
        power.push_back(sum / static_cast<double>(block));
    }
    const double loudest = *std::max_element(power.begin(), power.end());
    size_t first = 0, last = power.size() - 1;
    while (power[first] < loudest * 1e-3) ++first;
    while (power[last] < loudest * 1e-3) --last;
    double sum = 0;
    for (size_t b = first; b <= last; ++b) sum += power[b];
    return 10.0 * std::log10(sum / static_cast<double>(last - first + 1));
}

TEST(DataSounds, TheSixEffectsSoundEquallyLoud) {
    double quietest = 1e9, loudest = -1e9;
    std::string names[2];
    for (const SoundCase& c : kEffects) {
        std::ifstream in(dataPath(c.path), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_GT(bytes.size(), 44u + 2000u) << c.path;
        const double db = activeLoudness(bytes);
        EXPECT_GT(db, -24.0) << c.path << " is too quiet to hear over the others";
        if (db < quietest) {
            quietest = db;
            names[0] = c.path;
        }
        if (db > loudest) {
            loudest = db;
            names[1] = c.path;
        }
    }
    EXPECT_LE(loudest - quietest, 2.0) << names[1] << " at " << loudest << " dB against " << names[0] << " at "
                                       << quietest << " dB";
}

}   // namespace
