// Overlay sprites: size, cut, placement in window pixels (no drawing here; the pixel tests
// draw them).

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "kit/scene/model.h"
#include "kit/scene/world.h"
#include "kit/sprite/sprite_model.h"
#include "tests/kit/display_fixtures.h"

namespace {

// Sprites loaded from a 64 x 32 sheet written for the test.
class DisplaySprite : public ::testing::Test {
protected:
    // Each pixel's red is x * 4 and green y * 8, at most 252 and 248 on this 64 x 32 sheet, so
    // every value fits a byte; an ASSERT here stops the test before its body runs.
    void SetUp() override {
        ASSERT_TRUE(display_test::writePNG(sheet, 64, 32, [](int x, int y) {
            return display_test::Rgba{x * 4, y * 8, 0, 255};
        }));
    }
    // Removes the sheet after every test, so each test reads a sheet that SetUp has just written.
    void TearDown() override { std::remove(sheet.c_str()); }

    struct Area {
        int x, y, w, h;
    };
    static Area areaOf(const fkut_SpriteModel& s) {
        // Every field starts at -1, so a field that getImageArea leaves unwritten shows up as -1
        // rather than as a plausible zero.
        Area a{-1, -1, -1, -1};
        s.getImageArea(a.x, a.y, a.w, a.h);
        return a;
    }

    const std::string sheet = display_test::tempPath("sprite_sheet.png");
};

// A new sprite is 2 x 2 and centred on the origin with y pointing up: left is -width / 2 = -1 and
// top is +height / 2 = 1.
TEST_F(DisplaySprite, NewSpriteIsTwoByTwoCentredWithoutPicture) {
    fkut_SpriteModel s;
    EXPECT_FALSE(s.hasPicture());
    EXPECT_EQ(s.getPixelWidth(), 2.0);
    EXPECT_EQ(s.getPixelHeight(), 2.0);
    EXPECT_EQ(s.getLeft(), -1.0);
    EXPECT_EQ(s.getTop(), 1.0);
    EXPECT_FALSE(s.isPlaced());
}

TEST_F(DisplaySprite, LoadTakesThePicturesSizeAndFailureKeepsTheSize) {
    fkut_SpriteModel s;
    ASSERT_TRUE(s.loadPNG(sheet));
    EXPECT_EQ(s.getPixelWidth(), 64.0);
    EXPECT_EQ(s.getPixelHeight(), 32.0);
    const Area whole = areaOf(s);
    EXPECT_EQ(whole.w, 64);
    EXPECT_EQ(whole.h, 32);

    // The failed load drops the picture but keeps the 64 x 32 size from the load before it.
    EXPECT_FALSE(s.loadPNG(display_test::tempPath("missing.png")));
    EXPECT_FALSE(s.hasPicture()) << "a failed read leaves no picture";
    EXPECT_EQ(s.getPixelWidth(), 64.0);
    EXPECT_EQ(s.getPixelHeight(), 32.0);
}

// Cuts are whole pixels, refused below 8, clamped to the picture.
TEST_F(DisplaySprite, ImageAreaIsRefusedBelowEightAndClampedToThePicture) {
    struct Case {
        double x, y, w, h;
        bool taken;
        Area area;
    };
    // Worked cases: {50, 10, 30, 30} reaches x 80 and y 40, which clamp to 64 and 32, giving 14 x
    // 22; {-5, -6, 20, 20} moves to the corner and loses the 5 and 6 pixels cut off, giving 15 x
    // 14; 8.1 is taken as 8, while 7.2 and 7.9 are refused.
    const Case cases[] = {
        {20, 0, 20, 30, true, {20, 0, 20, 30}},     {0, 0, 8.1, 30, true, {0, 0, 8, 30}},   // the empty gauge's width
        {0, 0, 9, 15, true, {0, 0, 9, 15}},         {0, 0, 7.2, 30, false, {}},           {0, 0, 30, 7.9, false, {}},
        {50, 10, 30, 30, true, {50, 10, 14, 22}},   // beyond the right and bottom edges
        {-5, -6, 20, 20, true, {0, 0, 15, 14}},     // beyond the top-left corner
        {0, 0, 1e300, 1e300, true, {0, 0, 64, 32}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y << ", " << c.w << ", " << c.h);
        fkut_SpriteModel s;
        ASSERT_TRUE(s.loadPNG(sheet));
        s.setImageArea(c.x, c.y, c.w, c.h);
        const Area got = areaOf(s);
        // A refused cut leaves the whole-picture cut that the load set.
        const Area want = c.taken ? c.area : Area{0, 0, 64, 32};
        EXPECT_EQ(got.x, want.x);
        EXPECT_EQ(got.y, want.y);
        EXPECT_EQ(got.w, want.w);
        EXPECT_EQ(got.h, want.h);
        EXPECT_EQ(s.getPixelWidth(), want.w) << "the size follows the cut";
        EXPECT_EQ(s.getPixelHeight(), want.h);
    }
}

TEST_F(DisplaySprite, CutIsRefusedWithoutAPictureOrOnASmallOne) {
    fkut_SpriteModel none;
    none.setImageArea(0, 0, 20, 30);
    EXPECT_EQ(none.getPixelWidth(), 2.0);
    // Without a picture the cut stays empty and the default 2 x 2 size stays.
    EXPECT_EQ(areaOf(none).w, 0);

    const std::string small = display_test::tempPath("small.png");
    // A picture 7 pixels wide cannot hold a cut 8 wide, so the cut is refused and the size stays 7
    // x 40.
    ASSERT_TRUE(display_test::writePNG(small, 7, 40, [](int, int) { return display_test::Rgba{1, 2, 3, 255}; }));
    fkut_SpriteModel narrow;
    ASSERT_TRUE(narrow.loadPNG(small));
    std::remove(small.c_str());
    narrow.setImageArea(0, 0, 8, 8);
    EXPECT_EQ(narrow.getPixelWidth(), 7.0);
    EXPECT_EQ(narrow.getPixelHeight(), 40.0);
}

TEST_F(DisplaySprite, PixelSizeTakesNegativeAsThePicturesOwn) {
    fkut_SpriteModel s;
    ASSERT_TRUE(s.loadPNG(sheet));
    s.setImageArea(0, 0, 20, 10);
    // 45 is 180 * 0.25; the -1 height falls back to the picture's 32, not to the cut's 10.
    s.setPixelSize(180.0 * 0.25, -1.0);
    EXPECT_EQ(s.getPixelWidth(), 45.0);
    EXPECT_EQ(s.getPixelHeight(), 32.0) << "the picture's own height, not the cut's";
    // Zero is kept as given and is not treated like a negative.
    s.setPixelSize(0.0, 0.0);
    EXPECT_EQ(s.getPixelWidth(), 0.0);
    EXPECT_EQ(s.getPixelHeight(), 0.0);
}

// An unplaced sprite stays centred whatever its size; a placed one keeps its top-left corner.
TEST_F(DisplaySprite, PlacementKeepsTheCentreUntilPlacedAndTheCornerAfter) {
    fkut_SpriteModel s;
    ASSERT_TRUE(s.loadPNG(sheet));
    // Unplaced, left and top follow the size: 64 x 32 gives -32 and 16, and 100 x 50 gives -50 and
    // 25.
    EXPECT_EQ(s.getLeft(), -32.0);
    EXPECT_EQ(s.getTop(), 16.0);
    s.setPixelSize(100.0, 50.0);
    EXPECT_EQ(s.getLeft(), -50.0);
    EXPECT_EQ(s.getTop(), 25.0);

    // Placing fixes the top-left corner, so the resize that follows leaves left and top where they
    // were set.
    s.setPosition(-72.5, -100.0);
    EXPECT_TRUE(s.isPlaced());
    s.setPixelSize(10.0, 10.0);
    EXPECT_EQ(s.getLeft(), -72.5);
    EXPECT_EQ(s.getTop(), -100.0);
}

TEST_F(DisplaySprite, BindingHangsTheSpriteUnderTheCamera) {
    fk_World scene;
    fkut_SpriteModel s;
    display_test::CapturingWindow* noWindow = nullptr;
    fk_Window window(0, 0, 80, 45, "FK Window");
    // Binding needs a camera in the scene, and a null window is refused as well; once bound, the
    // sprite's parent is the scene's camera.
    EXPECT_FALSE(s.bindToWindow(&window, &scene)) << "no camera yet";
    EXPECT_FALSE(s.bindToWindow(noWindow, &scene));
    fk_Model camera;
    scene.setCamera(&camera);
    EXPECT_TRUE(s.bindToWindow(&window, &scene));
    EXPECT_EQ(s.getParent(), &camera);
}

}   // namespace
