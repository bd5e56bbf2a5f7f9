// The scene window leaves a frame undrawn when the scene would draw the picture it shows: every
// change of what is drawn still draws, nothing else does, and the picture the window shows is
// always, pixel for pixel, the one a fresh draw gives.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "kit/image/image.h"
#include "kit/scene/light.h"
#include "kit/scene/material.h"
#include "kit/scene/model.h"
#include "kit/scene/world.h"
#include "kit/shape/block.h"
#include "kit/shape/ifs_texture.h"
#include "kit/shape/rect_texture.h"
#include "kit/sprite/sprite_model.h"
#include "tests/kit/display_allocations.h"
#include "tests/kit/display_fixtures.h"

// After gtest and the kit: Xlib's macros (None, Bool, ...) stay out of them.
#include <FL/x.H>

namespace {

using display_test::Rgba;

// The window's size in pixels; shown() reads exactly Width * Height pixels from it.
constexpr int Width = 800, Height = 450;

void fill(fk_Image& image, int size, Rgba a, Rgba b) {
    image.newImage(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Squares of 4 x 4 pixels alternate: (5, 0) gives 1 + 0, which is odd, so colour a;
            // (5, 4) gives 1 + 1 = 2, which is even, so colour b.
            const Rgba c = (x / 4 + y / 4) % 2 ? a : b;
            image.setPixel(x, y, c.r, c.g, c.b, c.a);
        }
}

// A scene of every kind of thing the renderer draws: a lit block, a block three parents deep,
// a hidden block, a textured square, a background rectangle, and sprites cut from one sheet.
class StillFrames : public ::testing::Test {
protected:
    void SetUp() override {
        // The palette is set up first, because the light and the blocks take their materials from
        // it.
        fk_SetupMaterialPalette();
        lightModel.setShape(&light);
        lightModel.setMaterial(paletteMaterial36);
        lightModel.getMaterial()->setAmbientDiffuse(1.0, 1.0, 1.0);
        lightModel.glFocus(0.5, -1.0, 0.0);
        scene.addModel(&lightModel);
        camera.glPlaceAt(0.0, 100.0, 500.0);
        camera.glFocus(0.0, 0.0, 0.0);
        // The camera is set before the sprites are bound below, because binding fails on a scene
        // without one.
        scene.setCamera(&camera);
        scene.setBlending(true);

        box.setShape(&block);
        box.setMaterial(paletteMaterial14);
        box.glPlaceAt(-200.0, 0.0, 0.0);
        grandparent.glPlaceAt(150.0, 0.0, 0.0);
        parent.setParent(&grandparent, false);
        parent.glPlaceAt(0.0, 50.0, 0.0);
        child.setParent(&parent, false);
        child.setShape(&block);
        child.setMaterial(paletteMaterial27);
        hidden.setShape(&block);
        // Draw flags of zero keep this block out of the picture, so moving it must not cause a
        // frame.
        hidden.setDrawFlags(0);
        fill(picture, 32, {250, 200, 0, 255}, {0, 120, 250, 255});
        fill(otherPicture, 32, {250, 0, 0, 255}, {0, 250, 0, 255});
        mesh.setMesh(display_test::squareFacingPlusZ());
        mesh.setImage(&picture);
        textured.setShape(&mesh);
        textured.glPlaceAt(0.0, 0.0, -50.0);
        const std::string back = display_test::tempPath("still_back.png");
        ASSERT_TRUE(display_test::writePNG(back, 16, 16, [](int x, int) { return Rgba{x * 15, 40, 90, 255}; }));
        ASSERT_TRUE(rect.loadPNG(back));
        std::remove(back.c_str());
        rect.setRectSize(3000.0, 2000.0);
        rect.setCombineMode(CombineReplace);
        background.setShape(&rect);
        background.glPlaceAt(0.0, 0.0, -1000.0);
        background.glFocus(0.0, 0.0, -1001.0);
        for (fk_Model* m : {&box, &child, &hidden, &textured, &background}) scene.addModel(m);

        const std::string sheet = display_test::tempPath("still_sheet.png");
        // Columns left of 32 are opaque and the rest have alpha 128, so the second sprite, cut
        // from the right half, is drawn half transparent and depends on blending.
        ASSERT_TRUE(display_test::writePNG(sheet, 64, 16, [](int x, int y) {
            return Rgba{x * 4, y * 16, 255 - x * 4, x < 32 ? 255 : 128};
        }));
        for (fkut_SpriteModel* s : {&first, &second}) {
            ASSERT_TRUE(s->loadPNG(sheet));
            ASSERT_TRUE(s->bindToWindow(&windows.scene, &scene));
        }
        // This sheet is removed once both sprites have loaded it; otherSheet stays until TearDown
        // because one case loads it later.
        std::remove(sheet.c_str());
        ASSERT_TRUE(display_test::writePNG(otherSheet, 64, 16, [](int x, int) { return Rgba{x * 4, 200, 0, 255}; }));
        first.setImageArea(0, 0, 32, 16);
        second.setImageArea(32, 0, 32, 16);
        // blank is bound but has no picture and is left out of the overlay; one case enters it to
        // show that it changes nothing drawn.
        ASSERT_TRUE(blank.bindToWindow(&windows.scene, &scene));
        composeOverlay();

        windows.scene.attachScene(&scene);
        windows.show();
        // One frame is drawn here, so every test starts from a picture already shown and a still
        // scene.
        ASSERT_TRUE(windows.drawFrame());
    }

    void TearDown() override { std::remove(otherSheet.c_str()); }

    // The overlay as a screen composes it each frame: emptied, then the sprites placed and
    // entered.
    void composeOverlay() {
        // blank is removed too, so each call leaves the same two sprites in the same order,
        // whatever a case added before.
        for (fkut_SpriteModel* s : {&first, &second, &blank}) scene.removeOverlay(s);
        first.setPosition(-300.0, 200.0);
        second.setPosition(-250.0, 200.0);
        scene.addOverlay(&first);
        scene.addOverlay(&second);
    }

    // What the window shows, as 0xRRGGBB from the top-left.
    std::vector<std::uint32_t> shown() {
        // XSync makes the server finish pending drawing before its pixels are read.
        XSync(fl_display, False);
        std::vector<std::uint32_t> pixels;
        XImage* image = XGetImage(fl_display, fl_xid(&windows.scene), 0, 0, Width, Height, AllPlanes, ZPixmap);
        // A failed capture answers an empty vector, which the size check in the test reports.
        if (image == nullptr) return pixels;
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x) pixels.push_back(XGetPixel(image, x, y) & 0xFFFFFF);
        XDestroyImage(image);
        return pixels;
    }
    // What a draw of the scene as it stands gives, drawn now.
    std::vector<std::uint32_t> drawnAfresh() {
        // redraw() followed by Fl::flush() draws at once, whether or not the scene changed, giving
        // the picture to compare against.
        windows.scene.redraw();
        Fl::flush();
        return shown();
    }
    // Asks for a frame as the game's loop does and handles the events; answers whether the
    // window drew.
    bool askForFrame() {
        const int before = windows.scene.frames();
        // Five passes of Fl::check() give the requested frame time to run; a higher frames() count
        // shows that it was drawn.
        windows.scene.requestFrame(true);
        for (int i = 0; i < 5; ++i) Fl::check();
        return windows.scene.frames() > before;
    }

    fk_Light light{LightDirectional};
    fk_Model lightModel, camera;
    fk_Block block{60.0, 60.0, 60.0};
    fk_Model box, grandparent, parent, child, hidden, textured, background;
    fk_Image picture, otherPicture;
    fk_IFSTexture mesh;
    fk_RectTexture rect;
    fkut_SpriteModel first, second, blank;
    const std::string otherSheet = display_test::tempPath("still_other_sheet.png");
    // scene and windows are declared last, so they are destroyed first, before the models, shapes
    // and pictures they refer to.
    fk_World scene;
    display_test::SceneWindows windows{Width, Height, "still frames"};
};

TEST_F(StillFrames, EveryChangeOfWhatIsDrawnDrawsAndNothingElseDoes) {
    struct Case {
        const char* name;
        std::function<void()> change;
        bool draws;
    };
    // The cases run in order on one fixture, so each change builds on the ones before it; for each
    // case the window must draw exactly when draws says so, and what it shows must match a fresh
    // draw.
    const Case cases[] = {
        {"nothing", [] {}, false},
        {"the overlay emptied and filled again alike", [&] { composeOverlay(); }, false},
        {"the models taken out and entered again in their order",
         [&] {
             // The models are taken out and entered again in the same order, so the list ends as
             // it began.
             for (fk_Model* m : {&box, &child, &hidden, &textured, &background}) scene.removeModel(m);
             for (fk_Model* m : {&box, &child, &hidden, &textured, &background}) scene.addModel(m);
         },
         false},
        {"a hidden model moved", [&] { hidden.glMoveBy(10.0, 0.0, 0.0); }, false},
        {"a sprite without a picture entered", [&] { scene.addOverlay(&blank); }, false},
        {"the same values set again",
         [&] {
             // The same place and material that SetUp gave the box.
             box.glPlaceAt(-200.0, 0.0, 0.0);
             box.setMaterial(paletteMaterial14);
         },
         false},
        {"a model moved", [&] { box.glMoveBy(1.0, 0.0, 0.0); }, true},
        {"a model's grandparent turned", [&] { grandparent.loFocus(0.1, 0.0, -1.0); }, true},
        {"a model's parent scaled", [&] { parent.setScale(1.2, 1.0, 1.0); }, true},
        {"a shape resized", [&] { block.setSize(70.0, 60.0, 60.0); }, true},
        {"a material changed in place", [&] { child.getMaterial()->setDiffuse(0.0, 0.8, 0.0); }, true},
        {"a material's shininess alone", [&] { child.getMaterial()->setShininess(40.0); }, true},
        {"draw flags", [&] { box.setDrawFlags(DrawFaces | DrawLines); }, true},
        {"smooth shading", [&] { child.setSmoothShading(true); }, true},
        {"a hidden model shown", [&] { hidden.setDrawFlags(DrawFaces); }, true},
        {"a picture's pixels changed in place", [&] { picture.setPixel(5, 5, 255, 255, 255, 255); }, true},
        {"a mesh shows another picture", [&] { mesh.setImage(&otherPicture); }, true},
        {"a mesh's filter", [&] { mesh.setFilter(FilterLinear); }, true},
        {"a rectangle's filter", [&] { rect.setFilter(FilterLinear); }, true},
        {"a rectangle's combine mode", [&] { rect.setCombineMode(CombineModulate); }, true},
        {"two models swapped in the list", [&] { scene.addModel(&box); }, true},
        {"a model taken out", [&] { scene.removeModel(&child); }, true},
        {"the camera moved", [&] { camera.glMoveBy(0.0, 0.0, -10.0); }, true},
        {"the camera turned", [&] { camera.loFocus(0.05, 0.0, -1.0); }, true},
        {"the light turned", [&] { lightModel.glVec(0.0, -1.0, -1.0); }, true},
        {"the light's colour", [&] { lightModel.getMaterial()->setDiffuse(0.5, 0.5, 0.5); }, true},
        {"blending", [&] { scene.setBlending(false); }, true},
        {"a sprite placed elsewhere", [&] { first.setPosition(-300.0, 150.0); }, true},
        {"a sprite resized", [&] { second.setPixelSize(40.0, 16.0); }, true},
        {"a sprite cut smaller", [&] { second.setImageArea(16, 0, 16, 16); }, true},
        {"a sprite's cut moved across its picture", [&] { second.setImageArea(40, 0, 16, 16); }, true},
        {"a sprite's picture read from another file",
         [&] {
             // The load takes the whole new picture, so the cut is set again to the left half, as
             // before.
             first.loadPNG(otherSheet);
             first.setImageArea(0, 0, 32, 16);
         },
         true},
        {"two sprites swapped in the overlay", [&] { scene.addOverlay(&first); }, true},
        {"nothing, after all of it", [] {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        EXPECT_EQ(askForFrame(), c.draws);
        // The window's pixels are read before drawAfresh() redraws them.
        const std::vector<std::uint32_t> picture = shown();
        ASSERT_EQ(picture.size(), static_cast<size_t>(Width) * Height);
        EXPECT_TRUE(picture == drawnAfresh()) << "the window shows what a fresh draw gives";
    }
}

// Some changes of the window itself draw whatever the scene: what was covered is drawn again,
// and a new size draws at that size.
TEST_F(StillFrames, WhatWasCoveredAndANewSizeAreDrawn) {
    // The reference picture is drawn afresh, and the still scene then asks for no frame.
    const std::vector<std::uint32_t> before = drawnAfresh();
    ASSERT_FALSE(askForFrame());

    XSetWindowAttributes attributes{};
    // override_redirect keeps a window manager from moving or decorating the cover, and its white
    // background differs from the scene beneath it.
    attributes.override_redirect = True;
    attributes.background_pixel = WhitePixel(fl_display, fl_screen);
    int rootX = 0, rootY = 0;
    Window unused = 0;
    // Maps the point (300, 150) of the scene window to root coordinates, so the 200 x 150 cover
    // lies inside the scene.
    XTranslateCoordinates(fl_display, fl_xid(&windows.scene), RootWindow(fl_display, fl_screen), 300, 150, &rootX,
                          &rootY, &unused);
    const Window cover =
        XCreateWindow(fl_display, RootWindow(fl_display, fl_screen), rootX, rootY, 200, 150, 0, CopyFromParent,
                      InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(fl_display, cover);
    XSync(fl_display, False);
    // Events are handled while the scene is covered, so the cover is shown before it is destroyed.
    for (int i = 0; i < 20; ++i) Fl::check();
    XDestroyWindow(fl_display, cover);
    XSync(fl_display, False);
    const int framesBefore = windows.scene.frames();
    // Waits up to 100 passes of 10 ms for the window to draw the uncovered part.
    for (int i = 0; i < 100 && windows.scene.frames() == framesBefore; ++i) Fl::wait(0.01);
    EXPECT_GT(windows.scene.frames(), framesBefore) << "the uncovered part is drawn again";
    // What is drawn again matches the picture from before the cover.
    EXPECT_TRUE(shown() == before);

    // Both the top window and the scene window take the new size.
    windows.top.size(600, 400);
    windows.scene.size(600, 400);
    askForFrame();
    for (int i = 0; i < 20; ++i) Fl::check();
    // A read past the new width answers -1 for red, while the last pixel of 600 x 400 holds a
    // colour.
    EXPECT_EQ(windows.scene.pixel(650, 10).r, -1) << "no longer 800 wide";
    EXPECT_NE(windows.scene.pixel(599, 399).r, -1) << "drawn 600 x 400";
    EXPECT_FALSE(askForFrame()) << "and not again";
}

// Asking for a frame of a still scene reads it and allocates nothing.
TEST_F(StillFrames, AskingForAFrameOfAStillSceneAllocatesNothing) {
    ASSERT_FALSE(askForFrame());
    // Allocations are counted only between these two calls, while the overlay is composed and a
    // frame is asked for 100 times.
    display_test::countAllocations(true);
    for (int i = 0; i < 100; ++i) {
        composeOverlay();
        windows.scene.requestFrame(true);
    }
    display_test::countAllocations(false);
    EXPECT_EQ(display_test::allocationCount(), 0);
    // The scene is still afterwards, so the repeated composing did not count as a change.
    EXPECT_FALSE(askForFrame());
}

}   // namespace
