// The display built from the data set's own pictures and drawn as the game draws it. The play
// screen's pictures hang from corners fixed below the window's middle, where the arena shows
// when the camera rises, so together they must leave most of that half in view; the pause
// picture lies over the middle, where both characters stand, so it must be a thin band.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/hud.h"
#include "game/play_frame.h"
#include "game/user_message.h"
#include "kit/scene/world.h"
#include "tests/tools/data_folder.h"

namespace {

constexpr int Width = 800, Height = 450;

std::vector<std::string> messages;
void recordMessage(const std::string& text) { messages.push_back(text); }

// The window's pixels, row by row from the top, that the listed overlays cover: each sprite
// paints its cut of its picture, stretched to its size, from its top-left corner, and covers a
// pixel where the picture there is at least half opaque.
std::vector<bool> coverage(const fk_World& scene) {
    std::vector<bool> covered(Width * Height, false);
    for (const fk_Model* model : scene.getOverlays()) {
        const auto* sprite = static_cast<const fkut_SpriteModel*>(model);
        if (!sprite->hasPicture()) continue;
        int ax = 0, ay = 0, aw = 0, ah = 0;
        sprite->getImageArea(ax, ay, aw, ah);
        const double w = sprite->getPixelWidth(), h = sprite->getPixelHeight();
        if (w <= 0.0 || h <= 0.0 || aw <= 0 || ah <= 0) continue;
        const double x0 = Width / 2.0 + sprite->getLeft(), y0 = Height / 2.0 - sprite->getTop();
        for (int y = std::max(0, static_cast<int>(y0)); y < std::min(Height, static_cast<int>(std::ceil(y0 + h))); ++y)
            for (int x = std::max(0, static_cast<int>(x0)); x < std::min(Width, static_cast<int>(std::ceil(x0 + w)));
                 ++x) {
                const double u = (x + 0.5 - x0) / w, v = (y + 0.5 - y0) / h;
                if (u < 0.0 || u >= 1.0 || v < 0.0 || v >= 1.0) continue;
                const int px = ax + static_cast<int>(u * aw), py = ay + static_cast<int>(v * ah);
                if (sprite->getImage().getPixelAlpha(px, py) >= 128) covered[y * Width + x] = true;
            }
    }
    return covered;
}

// The share of the window's rows first to last (counted from the top) that the overlays cover.
double coveredShare(const std::vector<bool>& covered, int first, int last) {
    int n = 0;
    for (int y = first; y <= last; ++y)
        for (int x = 0; x < Width; ++x) n += covered[y * Width + x] ? 1 : 0;
    return static_cast<double>(n) / (Width * (last - first + 1));
}

// The number of window rows in which the overlays cover anything.
int coveredRows(const std::vector<bool>& covered) {
    int rows = 0;
    for (int y = 0; y < Height; ++y)
        rows += std::any_of(covered.begin() + y * Width, covered.begin() + (y + 1) * Width, [](bool c) { return c; });
    return rows;
}

class HudOfTheDataSet : public ::testing::Test {
protected:
    void SetUp() override {
        previous = std::filesystem::current_path();
        ASSERT_EQ(::chdir(dataFolder().c_str()), 0) << dataFolder();
        messages.clear();
        setUserMessageSink(recordMessage);
        hud.emplace();
        EXPECT_TRUE(messages.empty()) << messages.front();
    }
    void TearDown() override {
        setUserMessageSink(nullptr);
        std::filesystem::current_path(previous);
    }

    // The play screen as the play frame draws it, every gauge full, with a two-place combo.
    void drawPlay() { drawPlayScreen(*hud, {1.0, 1.0, 6, 1.0, 12345678, 8325, 12}, &scene); }

    std::filesystem::path previous;
    fk_World scene;
    std::optional<Hud> hud;
};

// The arena shows in the lower half of the window whenever the camera rises: the play screen's
// pictures may cover at most an eighth of it.
TEST_F(HudOfTheDataSet, PlayScreenLeavesTheLowerHalfOfTheWindowInView) {
    drawPlay();
    EXPECT_LE(coveredShare(coverage(scene), Height / 2, Height - 1), 0.125);
}

TEST_F(HudOfTheDataSet, PauseIsAThinBandOverThePlayScreen) {
    hud->removeFromScene(&scene);
    hud->drawPause(&scene);
    const std::vector<bool> band = coverage(scene);
    EXPECT_GT(coveredRows(band), 20);   // tall enough to read
    EXPECT_LE(coveredRows(band), 40);
}

}   // namespace
