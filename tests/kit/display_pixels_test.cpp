// The renderer under the software GL: known scenes drawn into an 800 x 450 scene window and
// read back pixel by pixel.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "kit/gl/gpu_cache.h"
#include "kit/gl/renderer.h"
#include "kit/image/image.h"
#include "kit/scene/light.h"
#include "kit/scene/material.h"
#include "kit/scene/model.h"
#include "kit/scene/world.h"
#include "kit/shape/block.h"
#include "kit/shape/ifs_texture.h"
#include "kit/shape/index_face_set.h"
#include "kit/shape/rect_texture.h"
#include "kit/sprite/sprite_model.h"
#include "tests/kit/display_allocations.h"
#include "tests/kit/display_fixtures.h"

using display_test::Rgba;

namespace {

constexpr int Width = 800, Height = 450;

::testing::AssertionResult near(const Rgba& got, const Rgba& want, int tolerance = 6) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << got.r << ", " << got.g << ", " << got.b << ") wanted ("
                                         << want.r << ", " << want.g << ", " << want.b << ")";
}

int level(double v) { return static_cast<int>(std::lround(std::fmin(1.0, v) * 255.0)); }

const Rgba Black{0, 0, 0, 255};

// One scene window, a camera, the game's light set-up and a scene, rebuilt for each test.
class DisplayPixels : public ::testing::Test {
protected:
    void SetUp() override {
        fk_SetupMaterialPalette();
        lightModel.setShape(&light);
        lightModel.setMaterial(paletteMaterial36);
        lightModel.getMaterial()->setAmbientDiffuse(1.0, 1.0, 1.0);
        lightModel.glFocus(0.5, -1.0, 0.0);
        scene.addModel(&lightModel);
        camera.glPlaceAt(0.0, 0.0, 300.0);
        scene.setCamera(&camera);
        scene.setBlending(true);
        windows.scene.attachScene(&scene);
        windows.show();
    }

    // Whether the four coloured quadrants of a picture square show around the given column.
    bool quadrantsAt(int x) {
        return near(windows.scene.pixel(x - 40, 185), {255, 0, 0, 255}) &&
               near(windows.scene.pixel(x + 40, 185), {0, 255, 0, 255}) &&
               near(windows.scene.pixel(x - 40, 265), {0, 0, 255, 255}) &&
               near(windows.scene.pixel(x + 40, 265), {255, 255, 255, 255});
    }

    // Number of pixels that are not black in the last frame.
    int litPixels() const {
        int n = 0;
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x) {
                Rgba p = windows.scene.pixel(x, y);
                if (p.r + p.g + p.b > 0) ++n;
            }
        return n;
    }

    fk_Light light{LightDirectional};
    fk_Model lightModel;
    fk_Model camera;
    fk_World scene;
    display_test::SceneWindows windows{Width, Height, "display pixels"};
};

// --- lit block ---

// A red palette block seen from above and in front; the light's direction decides which face is
// bright: ambient 0.3 x light ambient 1, plus diffuse 0.7 x (normal . toward light).
TEST_F(DisplayPixels, BlockFacesAreLitFromTheLightsDirection) {
    struct Case {
        fk_Vector shine;
        double lightDiffuse;   // grey level of the light's diffuse colour
        const char* name;
    };
    const Case cases[] = {
        {{0.5, -1.0, 0.0}, 1.0, "the game's light"},
        {{0.0, -1.0, 0.0}, 1.0, "straight down"},
        {{0.0, 0.0, -1.0}, 1.0, "onto the front face"},
        {{0.0, -1.0, -1.0}, 0.5, "a dimmer light between the two faces"},
    };
    fk_Block block(100.0, 100.0, 100.0);
    fk_Model box(&block);
    box.setMaterial(paletteMaterial14);
    scene.addModel(&box);
    camera.glPlaceAt(0.0, 150.0, 300.0);
    camera.glFocus(0.0, 0.0, 0.0);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lightModel.glVec(c.shine);
        lightModel.getMaterial()->setDiffuse(c.lightDiffuse, c.lightDiffuse, c.lightDiffuse);
        ASSERT_TRUE(windows.drawFrame());
        fk_Vector toward(-c.shine.x, -c.shine.y, -c.shine.z);
        toward.normalize();
        auto expected = [&](const fk_Vector& normal) {
            const double d = std::fmax(0.0, normal.dot(toward));
            return Rgba{level(0.3 + 0.7 * c.lightDiffuse * d), level(0.3), level(0.3), 255};
        };
        EXPECT_TRUE(near(windows.scene.pixel(400, 150), expected({0, 1, 0}))) << "top face";
        EXPECT_TRUE(near(windows.scene.pixel(400, 260), expected({0, 0, 1}))) << "front face";
        EXPECT_TRUE(near(windows.scene.pixel(400, 50), Black)) << "above the block";
    }
}

// Corner points and edges are unlit, in half the diffuse colour, and show over the faces.
TEST_F(DisplayPixels, PointsAndLinesUseHalfTheDiffuseColour) {
    fk_Block block(100.0, 100.0, 100.0);
    fk_Model box(&block);
    box.setMaterial(paletteMaterial20);   // diffuse (0.8, 0.6, 0)
    scene.addModel(&box);
    camera.glPlaceAt(0.0, 150.0, 300.0);
    camera.glFocus(0.0, 0.0, 0.0);
    const Rgba edge{level(0.4), level(0.3), 0, 255};
    auto edgeOnColumn = [&]() {
        for (int y = 170; y <= 190; ++y)   // the front-top edge crosses the centre column here
            if (near(windows.scene.pixel(400, y), edge, 3)) return true;
        return false;
    };

    box.setDrawFlags(DrawPoints | DrawLines);
    ASSERT_TRUE(windows.drawFrame());
    EXPECT_TRUE(near(windows.scene.pixel(400, 260), Black)) << "no faces asked";
    EXPECT_TRUE(edgeOnColumn());

    box.setDrawFlags(DrawPoints | DrawLines | DrawFaces);
    ASSERT_TRUE(windows.drawFrame());
    EXPECT_FALSE(near(windows.scene.pixel(400, 260), Black)) << "faces drawn";
    EXPECT_TRUE(edgeOnColumn()) << "the edge shows over the faces";
}

TEST_F(DisplayPixels, DrawFlagsZeroOrNoShapeDrawNothing) {
    fk_Block block(100.0, 100.0, 100.0);
    fk_Model box(&block);
    box.setMaterial(paletteMaterial14);
    fk_Model empty;
    empty.setDrawFlags(DrawFaces | DrawLines | DrawPoints);
    scene.addModel(&box);
    scene.addModel(&empty);
    EXPECT_FALSE(windows.scene.hasBeenDrawn());
    ASSERT_TRUE(windows.drawFrame());
    EXPECT_TRUE(windows.scene.hasBeenDrawn());
    ASSERT_GT(litPixels(), 1000) << "the block shows with its default flags";

    box.setDrawFlags(0);
    ASSERT_TRUE(windows.drawFrame());
    EXPECT_EQ(litPixels(), 0);
}

// Smooth shading blends the corner normals across a face; flat shading gives it one colour.
TEST_F(DisplayPixels, SmoothShadingBlendsCornerNormals) {
    fk_IndexFaceSet triangle;
    fk_MeshData mesh;
    mesh.positions = {-150, -100, 0, 150, -100, 0, 0, 120, 0};
    mesh.triangles = {0, 1, 2};
    mesh.cornerNormals = {0, 0, 1, 0, 0, 1, 0, 1, 0};   // the top corner faces the light
    triangle.setMesh(mesh);
    fk_Model model(&triangle);
    model.setMaterial(paletteMaterial14);
    scene.addModel(&model);
    lightModel.glVec(0.0, -1.0, 0.0);

    model.setSmoothShading(false);
    ASSERT_TRUE(windows.drawFrame());
    const Rgba flatHigh = windows.scene.pixel(400, 200), flatLow = windows.scene.pixel(400, 300);
    EXPECT_TRUE(near(flatHigh, flatLow, 1));

    model.setSmoothShading(true);
    ASSERT_TRUE(windows.drawFrame());
    const Rgba smoothHigh = windows.scene.pixel(400, 200), smoothLow = windows.scene.pixel(400, 300);
    EXPECT_GT(smoothHigh.r, smoothLow.r + 20) << "brighter toward the corner that faces the light";
}

// A translucent material shows what lies behind while the scene blends, and covers it when not.
TEST_F(DisplayPixels, TranslucentMaterialBlendsOnlyWhenTheSceneBlends) {
    fk_Block backBlock(200.0, 200.0, 10.0), frontBlock(100.0, 100.0, 10.0);
    fk_Model back(&backBlock), front(&frontBlock);
    back.setMaterial(paletteMaterial14);
    back.glPlaceAt(0.0, 0.0, -50.0);
    fk_Material glass;
    glass.setAmbient(0.0, 0.0, 0.0);
    glass.setDiffuse(0.0, 0.0, 0.0);
    glass.setSpecular(0.0, 0.0, 0.0);
    glass.setEmission(0.0, 0.0, 1.0);
    glass.setAlpha(0.5);
    front.setMaterial(glass);
    scene.addModel(&back);
    scene.addModel(&front);
    lightModel.glVec(0.0, 0.0, -1.0);   // the red face at full light: (1, 0.3, 0.3)

    scene.setBlending(true);
    ASSERT_TRUE(windows.drawFrame());
    EXPECT_TRUE(near(windows.scene.pixel(400, 225), {level(0.5), level(0.15), level(0.65), 255}, 4));
    EXPECT_TRUE(near(windows.scene.pixel(400 - 150, 225), {255, level(0.3), level(0.3), 255}));

    scene.setBlending(false);
    ASSERT_TRUE(windows.drawFrame());
    EXPECT_TRUE(near(windows.scene.pixel(400, 225), {0, 0, 255, 255}, 2));
}

// --- repeated models ---

// Models drawn right after an exact copy of themselves (same shape, placement, material, shading
// and flags) are left out where drawing them again could change no pixel: opaque faces, plain or
// textured. Translucent copies blend once more, so they are drawn, and so are copies with edges
// or corner points, copies that differ, and copies with another model drawn between them.
TEST_F(DisplayPixels, ExactRepeatsOfOpaqueFacesAreLeftOutAndTheFrameIsTheSame) {
    enum Change { Same, Translucent, Edges, Moved, Recoloured, Unsmoothed, OtherBetween };
    struct Case {
        const char* name;
        bool textured;
        bool seeThroughPicture;
        Change change;
        bool leftOut;
    };
    const Case cases[] = {
        {"opaque block", false, false, Same, true},
        {"opaque textured mesh", true, false, Same, true},
        {"textured mesh with see-through pixels", true, true, Same, false},
        {"translucent block", false, false, Translucent, false},
        {"block with edges and corners", false, false, Edges, false},
        {"copies placed apart", false, false, Moved, false},
        {"copies of other colours", false, false, Recoloured, false},
        {"copies shaded otherwise", false, false, Unsmoothed, false},
        {"another model between the copies", false, false, OtherBetween, false},
    };
    constexpr int Copies = 4;

    fk_Block block(120.0, 80.0, 60.0);
    fk_Image picture(64, 64), seeThrough(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            Rgba c = display_test::quadrant(x, y, 64, 64);
            picture.setPixel(x, y, c.r, c.g, c.b, 255);
            seeThrough.setPixel(x, y, c.r, c.g, c.b, x < 32 ? 255 : 100);
        }
    fk_IFSTexture square;
    const fk_MeshData mesh = display_test::squareFacingPlusZ();
    square.setMesh(mesh);
    fk_Block otherBlock(40.0, 200.0, 40.0);
    fk_Model others[Copies - 1];
    for (fk_Model& m : others) {
        m.setShape(&otherBlock);
        m.setMaterial(paletteMaterial27);
        m.glPlaceAt(30.0, 0.0, 20.0);
    }
    camera.glPlaceAt(0.0, 150.0, 300.0);
    camera.glFocus(0.0, 0.0, 0.0);

    auto frame = [this]() {
        std::vector<int> out;
        out.reserve(static_cast<size_t>(Width) * Height * 3);
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x) {
                const Rgba p = windows.scene.pixel(x, y);
                out.insert(out.end(), {p.r, p.g, p.b});
            }
        return out;
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        square.setImage(c.seeThroughPicture ? &seeThrough : &picture);
        fk_Model copies[Copies];
        for (int i = 0; i < Copies; ++i) {
            fk_Model& m = copies[i];
            m.setShape(c.textured ? static_cast<fk_Shape*>(&square) : &block);
            fk_Material material = paletteMaterial20;
            if (c.change == Translucent) material.setAlpha(0.5f);
            if (c.change == Recoloured && i % 2 == 1) material = paletteMaterial14;
            m.setMaterial(material);
            m.setSmoothShading(c.change != Unsmoothed || i % 2 == 0);
            if (c.change == Edges) m.setDrawFlags(DrawPoints | DrawLines | DrawFaces);
            if (c.change == Moved) m.glPlaceAt(10.0 * i, 0.0, 0.0);
        }
        // The first copy alone, then every copy.
        scene.addModel(&copies[0]);
        ASSERT_TRUE(windows.drawFrame());
        const std::vector<int> alone = frame();
        for (int i = 1; i < Copies; ++i) {
            if (c.change == OtherBetween) scene.addModel(&others[i - 1]);
            scene.addModel(&copies[i]);
        }
        const unsigned long drawsBefore = fk_Renderer::modelFaceDrawCount();
        const unsigned long skippedBefore = fk_Renderer::skippedRepeatCount();
        ASSERT_TRUE(windows.drawFrame());
        const unsigned long skipped = fk_Renderer::skippedRepeatCount() - skippedBefore;
        const unsigned long draws = fk_Renderer::modelFaceDrawCount() - drawsBefore;
        const unsigned long between = c.change == OtherBetween ? Copies - 1 : 0;
        EXPECT_EQ(skipped, c.leftOut ? Copies - 1u : 0u);
        EXPECT_EQ(draws, (c.leftOut ? 1u : static_cast<unsigned long>(Copies)) + between);
        if (c.leftOut) {
            EXPECT_TRUE(frame() == alone) << "the frame is the one copy's, pixel for pixel";
        }
        if (c.change == Translucent || c.seeThroughPicture) {
            EXPECT_FALSE(frame() == alone) << "each translucent copy blends over the last";
        }
        for (fk_Model& m : copies) scene.removeModel(&m);
        for (fk_Model& m : others) scene.removeModel(&m);
    }
}

// --- face sides ---

TEST_F(DisplayPixels, BackFacesAreCulledUnlessTheFlagsAskForThem) {
    fk_IndexFaceSet triangle;
    fk_MeshData mesh;
    mesh.positions = {-100, -100, 0, 100, -100, 0, 0, 100, 0};   // counter-clockwise from +z
    mesh.triangles = {0, 1, 2};
    mesh.cornerNormals = {0, 0, 1, 0, 0, 1, 0, 0, 1};
    triangle.setMesh(mesh);
    fk_Model model(&triangle);
    model.setMaterial(paletteMaterial36);
    scene.addModel(&model);

    struct Case {
        bool fromFront;
        unsigned int flags;
        bool drawn;
    };
    const Case cases[] = {
        {true, DrawFaces, true},
        {false, DrawFaces, false},
        {true, DrawBackFaces, false},
        {false, DrawBackFaces, true},
        {true, DrawBothFaces, true},
        {false, DrawBothFaces, true},
        {false, DrawFaces | DrawBackFaces, true},
        {true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "from " << (c.fromFront ? "front" : "back") << ", flags " << c.flags);
        camera.glPlaceAt(0.0, 0.0, c.fromFront ? 300.0 : -300.0);
        camera.glFocus(0.0, 0.0, 0.0);
        model.setDrawFlags(c.flags);
        ASSERT_TRUE(windows.drawFrame());
        EXPECT_EQ(!near(windows.scene.pixel(400, 240), Black, 0), c.drawn);
    }
}

// --- textures ---

// Samples the four quadrants of a picture shown about the window's centre.
void expectQuadrants(const display_test::CapturingWindow& w, int offset) {
    EXPECT_TRUE(near(w.pixel(400 - offset, 225 - offset), {255, 0, 0, 255})) << "top-left red";
    EXPECT_TRUE(near(w.pixel(400 + offset, 225 - offset), {0, 255, 0, 255})) << "top-right green";
    EXPECT_TRUE(near(w.pixel(400 - offset, 225 + offset), {0, 0, 255, 255})) << "bottom-left blue";
    EXPECT_TRUE(near(w.pixel(400 + offset, 225 + offset), {255, 255, 255, 255})) << "bottom-right white";
}

TEST_F(DisplayPixels, RectTextureShowsItsPictureUprightOnItsPlusZSide) {
    const std::string path = display_test::tempPath("quadrants.png");
    ASSERT_TRUE(
        display_test::writePNG(path, 64, 64, [](int x, int y) { return display_test::quadrant(x, y, 64, 64); }));
    fk_RectTexture rect;
    ASSERT_TRUE(rect.loadPNG(path));
    std::remove(path.c_str());
    rect.setRectSize(200.0, 200.0);
    rect.setCombineMode(CombineReplace);
    fk_Model panel(&rect);
    scene.addModel(&panel);

    // The model looks along -z, away from the camera: the camera sees its +z side.
    ASSERT_TRUE(windows.drawFrame());
    expectQuadrants(windows.scene, 90);

    // Turned half round (looking toward the camera), it shows its back: nothing.
    panel.loFocus(0.0, 0.0, 1.0);
    ASSERT_TRUE(windows.drawFrame());
    EXPECT_EQ(litPixels(), 0);
}

// In the default combine mode the picture modulates the lit material colour.
TEST_F(DisplayPixels, TextureModulatesTheLitMaterial) {
    const std::string path = display_test::tempPath("white.png");
    ASSERT_TRUE(display_test::writePNG(path, 8, 8, [](int x, int) {
        return x < 4 ? Rgba{255, 255, 255, 255} : Rgba{128, 128, 128, 255};
    }));
    fk_RectTexture rect;
    ASSERT_TRUE(rect.loadPNG(path));
    std::remove(path.c_str());
    rect.setRectSize(200.0, 200.0);
    fk_Model panel(&rect);
    panel.setMaterial(paletteMaterial14);
    scene.addModel(&panel);
    lightModel.glVec(0.0, 0.0, -1.0);   // straight onto the +z side: (0.3 + 0.7, 0.3, 0.3)
    ASSERT_TRUE(windows.drawFrame());
    EXPECT_TRUE(near(windows.scene.pixel(400 - 50, 225), {255, level(0.3), level(0.3), 255}));
    EXPECT_TRUE(
        near(windows.scene.pixel(400 + 50, 225), {128, level(0.3 * 128 / 255.0), level(0.3 * 128 / 255.0), 255}));
}

// A textured mesh with texture coordinates in the mesh convention (v from the picture's
// bottom) shows the picture upright and unmirrored.
TEST_F(DisplayPixels, TexturedMeshShowsItsPictureUpright) {
    fk_Image picture(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            Rgba c = display_test::quadrant(x, y, 64, 64);
            picture.setPixel(x, y, c.r, c.g, c.b, c.a);
        }
    fk_IFSTexture square;
    const fk_MeshData mesh = display_test::squareFacingPlusZ();
    square.setMesh(mesh);
    square.setImage(&picture);
    square.setCombineMode(CombineReplace);
    fk_Model model(&square);
    scene.addModel(&model);

    ASSERT_TRUE(windows.drawFrame());
    expectQuadrants(windows.scene, 90);
}

// A textured shape whose picture failed (or was never given) draws nothing at all.
TEST_F(DisplayPixels, TexturedShapeWithoutPictureDrawsNothing) {
    fk_RectTexture failed;
    EXPECT_FALSE(failed.loadPNG(display_test::tempPath("missing.png")));
    failed.setRectSize(300.0, 300.0);
    fk_Model panel(&failed);
    fk_Image empty(0, 0);
    fk_IFSTexture emptyPicture, noPicture;
    fk_MeshData mesh;
    mesh.positions = {-100, -100, 0, 100, -100, 0, 0, 100, 0};
    mesh.triangles = {0, 1, 2};
    emptyPicture.setMesh(mesh);
    emptyPicture.setImage(&empty);
    noPicture.setMesh(mesh);
    fk_Model a(&emptyPicture), b(&noPicture);
    for (fk_Model* m : {&panel, &a, &b}) {
        m->setMaterial(paletteMaterial36);
        scene.addModel(m);
    }
    ASSERT_TRUE(windows.drawFrame());
    EXPECT_EQ(litPixels(), 0);
}

// --- sprites ---

class DisplaySprites : public DisplayPixels {
protected:
    // A sprite showing a w x h picture of one colour.
    void paint(fkut_SpriteModel& sprite, int w, int h, Rgba colour, const char* name) {
        const std::string path = display_test::tempPath(name);
        ASSERT_TRUE(display_test::writePNG(path, w, h, [colour](int, int) { return colour; }));
        ASSERT_TRUE(sprite.loadPNG(path));
        std::remove(path.c_str());
        ASSERT_TRUE(sprite.bindToWindow(&windows.scene, &scene));
        scene.addOverlay(&sprite);
    }
};

TEST_F(DisplaySprites, SpriteCoversTheSceneAtItsWindowPosition) {
    fk_Block block(100.0, 100.0, 100.0);
    fk_Model box(&block);
    box.setMaterial(paletteMaterial14);
    scene.addModel(&box);
    fkut_SpriteModel blue, green;
    paint(blue, 40, 40, {0, 0, 255, 255}, "blue.png");
    paint(green, 20, 10, {0, 255, 0, 255}, "green.png");
    blue.setPosition(-20.0, 20.0);     // centred on the window's centre, over the block
    green.setPosition(100.0, 100.0);   // window pixels 500..519 across, 125..134 down
    ASSERT_TRUE(windows.drawFrame());

    EXPECT_TRUE(near(windows.scene.pixel(400, 225), {0, 0, 255, 255}, 0)) << "over the block";
    EXPECT_FALSE(near(windows.scene.pixel(370, 225), {0, 0, 255, 255}, 0)) << "block beside the sprite";
    EXPECT_FALSE(near(windows.scene.pixel(370, 225), Black, 0)) << "block beside the sprite";
    struct Probe {
        int x, y;
        bool inside;
    };
    const Probe probes[] = {{500, 125, true},  {519, 134, true},  {499, 130, false},
                            {520, 130, false}, {510, 124, false}, {510, 135, false}};
    for (const Probe& p : probes)
        EXPECT_EQ(near(windows.scene.pixel(p.x, p.y), {0, 255, 0, 255}, 0), p.inside) << p.x << ", " << p.y;
}

TEST_F(DisplaySprites, LaterOverlaysCoverEarlierOnesAndAlphaBlends) {
    fkut_SpriteModel under, over, glass;
    paint(under, 40, 40, {0, 0, 255, 255}, "under.png");
    paint(over, 10, 10, {255, 255, 0, 255}, "over.png");   // unplaced: centred
    paint(glass, 20, 20, {255, 0, 0, 128}, "glass.png");
    glass.setPosition(-300.0, 0.0);
    ASSERT_TRUE(windows.drawFrame());
    EXPECT_TRUE(near(windows.scene.pixel(400, 225), {255, 255, 0, 255}, 0));
    EXPECT_TRUE(near(windows.scene.pixel(110, 230), {128, 0, 0, 255}, 2)) << "half red over black";

    scene.addOverlay(&under);   // moves to the end of the list
    ASSERT_TRUE(windows.drawFrame());
    EXPECT_TRUE(near(windows.scene.pixel(400, 225), {0, 0, 255, 255}, 0));
}

TEST_F(DisplaySprites, CutAndStretchedSpritesShowTheirArea) {
    const std::string path = display_test::tempPath("sheet.png");
    ASSERT_TRUE(
        display_test::writePNG(path, 64, 64, [](int x, int y) { return display_test::quadrant(x, y, 64, 64); }));
    fkut_SpriteModel cut, stretched;
    ASSERT_TRUE(cut.loadPNG(path));
    ASSERT_TRUE(stretched.loadPNG(path));
    std::remove(path.c_str());
    for (fkut_SpriteModel* s : {&cut, &stretched}) {
        ASSERT_TRUE(s->bindToWindow(&windows.scene, &scene));
        scene.addOverlay(s);
    }
    cut.setImageArea(32, 0, 32, 32);   // the green quadrant only
    cut.setPosition(-300.0, 200.0);    // window pixels 100..131 across, 25..56 down
    stretched.setPixelSize(200.0, 100.0);
    stretched.setPosition(0.0, 0.0);   // window pixels 400..599 across, 225..324 down
    ASSERT_TRUE(windows.drawFrame());

    for (int y : {25, 40, 56})
        for (int x : {100, 115, 131})
            EXPECT_TRUE(near(windows.scene.pixel(x, y), {0, 255, 0, 255}, 0)) << x << ", " << y;
    EXPECT_TRUE(near(windows.scene.pixel(132, 40), Black, 0));
    EXPECT_TRUE(near(windows.scene.pixel(420, 240), {255, 0, 0, 255}, 0));
    EXPECT_TRUE(near(windows.scene.pixel(580, 240), {0, 255, 0, 255}, 0));
    EXPECT_TRUE(near(windows.scene.pixel(420, 310), {0, 0, 255, 255}, 0));
    EXPECT_TRUE(near(windows.scene.pixel(580, 310), {255, 255, 255, 255}, 0));
}

TEST_F(DisplaySprites, SpriteWithoutPictureOrSizeDrawsNothing) {
    fkut_SpriteModel none, failed, zero;
    ASSERT_TRUE(none.bindToWindow(&windows.scene, &scene));
    scene.addOverlay(&none);
    none.setPixelSize(100.0, 100.0);
    EXPECT_FALSE(failed.loadPNG(display_test::tempPath("missing.png")));
    failed.setPixelSize(100.0, 100.0);
    scene.addOverlay(&failed);
    paint(zero, 30, 30, {255, 255, 255, 255}, "zero.png");
    zero.setPixelSize(0.0, 0.0);
    ASSERT_TRUE(windows.drawFrame());
    EXPECT_EQ(litPixels(), 0);
}

// --- uploads and lifetime ---

TEST_F(DisplayPixels, ShapesAndPicturesUploadOnceAndAgainOnlyWhenChanged) {
    fk_Block block(100.0, 100.0, 100.0);
    fk_Model first(&block), second(&block);   // one shape shared by two models
    second.glPlaceAt(120.0, 0.0, 0.0);
    fk_RectTexture rect;
    const std::string path = display_test::tempPath("upload.png");
    ASSERT_TRUE(display_test::writePNG(path, 8, 8, [](int, int) { return Rgba{9, 9, 9, 255}; }));
    ASSERT_TRUE(rect.loadPNG(path));
    std::remove(path.c_str());
    fk_Model panel(&rect);
    panel.glPlaceAt(0.0, 0.0, -100.0);
    for (fk_Model* m : {&first, &second, &panel}) scene.addModel(m);

    ASSERT_TRUE(windows.drawFrame());
    const unsigned long afterFirst = fk_GpuCache::uploadCount();
    ASSERT_TRUE(windows.drawFrame());
    EXPECT_EQ(fk_GpuCache::uploadCount(), afterFirst) << "nothing changed";

    block.setSize(50.0, 50.0, 50.0);
    ASSERT_TRUE(windows.drawFrame());
    EXPECT_EQ(fk_GpuCache::uploadCount(), afterFirst + 1) << "the resized block only";

    // A fresh context (window hidden and shown again) uploads everything again and still draws.
    windows.scene.hide();
    windows.scene.show();
    ASSERT_TRUE(windows.drawFrame());
    EXPECT_EQ(fk_GpuCache::uploadCount(), afterFirst + 4) << "block, rectangle and picture";
    EXPECT_GT(litPixels(), 100);
}

TEST_F(DisplayPixels, DeletingAnUploadedShapeDeletesItsBuffer) {
    auto block = std::make_unique<fk_Block>(100.0, 100.0, 100.0);
    fk_Model box(block.get());
    scene.addModel(&box);
    ASSERT_TRUE(windows.drawFrame());
    const GLuint name = block->gpu().ids[0];
    windows.scene.make_current();
    ASSERT_TRUE(glIsBuffer(name));

    box.setShape(nullptr);
    block.reset();
    windows.scene.make_current();
    EXPECT_FALSE(glIsBuffer(name));
}

// Once everything is uploaded, drawing a frame allocates nothing.
TEST_F(DisplaySprites, FrameAfterUploadAllocatesNothing) {
    fk_Block block(100.0, 100.0, 100.0);
    fk_Model box(&block), edged(&block);
    edged.setDrawFlags(DrawFaces | DrawLines | DrawPoints);
    edged.glPlaceAt(150.0, 0.0, 0.0);
    const std::string path = display_test::tempPath("frame.png");
    ASSERT_TRUE(
        display_test::writePNG(path, 16, 16, [](int x, int y) { return display_test::quadrant(x, y, 16, 16); }));
    fk_RectTexture rect;
    ASSERT_TRUE(rect.loadPNG(path));
    std::remove(path.c_str());
    fk_Model panel(&rect);
    panel.glPlaceAt(0.0, 0.0, -200.0);
    for (fk_Model* m : {&box, &edged, &panel}) scene.addModel(m);
    fkut_SpriteModel sprites[3];
    paint(sprites[0], 20, 30, {10, 20, 30, 200}, "frame_a.png");
    paint(sprites[1], 20, 30, {10, 20, 30, 200}, "frame_b.png");
    paint(sprites[2], 40, 10, {90, 20, 30, 255}, "frame_c.png");
    sprites[1].setPixelSize(60.0, 60.0);
    ASSERT_TRUE(windows.drawFrame());   // uploads
    // The software GL compiles its shaders for each new state on first use (allocating as it
    // likes); a few frames see every state of this scene.
    windows.scene.make_current();
    for (int i = 0; i < 3; ++i) fk_Renderer::drawScene(&scene, Width, Height, Width, Height);
    display_test::countAllocations(true);
    fk_Renderer::drawScene(&scene, Width, Height, Width, Height);
    display_test::countAllocations(false);
    EXPECT_EQ(display_test::allocationCount(), 0);
}

// A 100-wide square mesh showing a picture with its own colours, for the sharing test.
struct PictureSquare {
    fk_Image picture{64, 64};
    fk_IFSTexture shape;
    fk_Model model;

    explicit PictureSquare(double x) {
        paint([](int px, int py) { return display_test::quadrant(px, py, 64, 64); });
        fk_MeshData mesh;
        mesh.positions = {-50, -50, 0, 50, -50, 0, 50, 50, 0, -50, 50, 0};
        mesh.triangles = {0, 1, 2, 0, 2, 3};
        const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int corner : mesh.triangles) mesh.cornerUVs.insert(mesh.cornerUVs.end(), uv[corner], uv[corner] + 2);
        shape.setMesh(mesh);
        shape.setImage(&picture);
        shape.setCombineMode(CombineReplace);
        model.setShape(&shape);
        model.glPlaceAt(x, 0.0, 0.0);
    }
    void paint(const std::function<Rgba(int, int)>& colour) {
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const Rgba c = colour(x, y);
                picture.setPixel(x, y, c.r, c.g, c.b, c.a);
            }
    }
};

// Pictures with the same pixels share one texture; it lives while any of them does, and a
// picture that changes gets its own again.
TEST_F(DisplayPixels, SamePicturesShareATextureUntilOneChanges) {
    auto left = std::make_unique<PictureSquare>(-150.0);
    PictureSquare right(150.0);
    scene.addModel(&left->model);
    scene.addModel(&right.model);
    const int leftX = 400 - 271, rightX = 400 + 271;
    const unsigned long start = fk_GpuCache::uploadCount();
    ASSERT_TRUE(windows.drawFrame());
    EXPECT_EQ(fk_GpuCache::uploadCount(), start + 3) << "two meshes, one texture";
    EXPECT_TRUE(quadrantsAt(leftX));
    EXPECT_TRUE(quadrantsAt(rightX));

    scene.removeModel(&left->model);
    left.reset();   // the picture whose pixels the texture was made from
    ASSERT_TRUE(windows.drawFrame());
    EXPECT_TRUE(quadrantsAt(rightX)) << "the texture stays while the other picture uses it";
    EXPECT_TRUE(near(windows.scene.pixel(leftX, 225), Black, 0));

    right.paint([](int, int) { return Rgba{255, 255, 0, 255}; });
    ASSERT_TRUE(windows.drawFrame());
    EXPECT_EQ(fk_GpuCache::uploadCount(), start + 4);
    EXPECT_TRUE(near(windows.scene.pixel(rightX - 40, 185), {255, 255, 0, 255}));
    EXPECT_TRUE(near(windows.scene.pixel(rightX + 40, 265), {255, 255, 0, 255}));
}

// Pictures read from one file share its decoded pixels and one texture; one that then changes
// a pixel draws its own pixels, and the others keep the file's.
TEST_F(DisplayPixels, PicturesReadFromOneFileShareATextureUntilOneChanges) {
    const std::string path = display_test::tempPath("shared_quadrants.png");
    ASSERT_TRUE(
        display_test::writePNG(path, 64, 64, [](int x, int y) { return display_test::quadrant(x, y, 64, 64); }));
    PictureSquare left(-150.0), right(150.0);
    ASSERT_TRUE(left.picture.loadPNG(path));
    ASSERT_TRUE(right.picture.loadPNG(path));
    scene.addModel(&left.model);
    scene.addModel(&right.model);
    const int leftX = 400 - 271, rightX = 400 + 271;
    const unsigned long start = fk_GpuCache::uploadCount();
    ASSERT_TRUE(windows.drawFrame());
    EXPECT_EQ(fk_GpuCache::uploadCount(), start + 3) << "two meshes, one texture";
    EXPECT_EQ(fk_GpuCache::textureOf(left.picture), fk_GpuCache::textureOf(right.picture));
    EXPECT_TRUE(quadrantsAt(leftX));
    EXPECT_TRUE(quadrantsAt(rightX));

    left.paint([](int, int) { return Rgba{255, 255, 0, 255}; });
    ASSERT_TRUE(windows.drawFrame());
    EXPECT_EQ(fk_GpuCache::uploadCount(), start + 4) << "the changed picture's own texture";
    EXPECT_NE(fk_GpuCache::textureOf(left.picture), fk_GpuCache::textureOf(right.picture));
    EXPECT_TRUE(near(windows.scene.pixel(leftX - 40, 185), {255, 255, 0, 255}));
    EXPECT_TRUE(near(windows.scene.pixel(leftX + 40, 265), {255, 255, 0, 255}));
    EXPECT_TRUE(quadrantsAt(rightX)) << "the other picture keeps the file's pixels";
}

// Everything that exists can be made ready ahead, out of sight: the frame that first shows it
// then uploads nothing and shows it as ever.
TEST_F(DisplaySprites, EverythingPreparedAheadLeavesTheFirstFrameNothingToUpload) {
    PictureSquare square(-150.0);
    fk_Block block(60.0, 60.0, 60.0);
    fk_Model box(&block);
    box.setMaterial(paletteMaterial14);
    box.glPlaceAt(150.0, 0.0, 0.0);
    fkut_SpriteModel sprite;
    paint(sprite, 40, 40, {0, 0, 255, 255}, "ahead.png");
    scene.removeOverlay(&sprite);
    sprite.setPosition(-20.0, 20.0);

    ASSERT_TRUE(windows.drawFrame());
    const int framesBefore = windows.scene.frames();
    const unsigned long drawsBefore = fk_Renderer::modelFaceDrawCount();
    windows.scene.prepareEverything();
    const unsigned long ahead = fk_GpuCache::uploadCount();
    windows.scene.prepareEverything();
    EXPECT_EQ(fk_GpuCache::uploadCount(), ahead) << "what is up already stays";
    EXPECT_EQ(windows.scene.frames(), framesBefore) << "no frame drawn";
    EXPECT_EQ(fk_Renderer::modelFaceDrawCount(), drawsBefore) << "nothing counted as drawn";
    scene.addModel(&square.model);
    scene.addModel(&box);
    scene.addOverlay(&sprite);
    ASSERT_TRUE(windows.drawFrame());
    EXPECT_EQ(fk_GpuCache::uploadCount(), ahead) << "nothing uploaded by the first frame that shows it";
    EXPECT_TRUE(quadrantsAt(400 - 271));
    EXPECT_TRUE(near(windows.scene.pixel(400, 225), {0, 0, 255, 255}, 0)) << "the sprite";
    EXPECT_FALSE(near(windows.scene.pixel(400 + 271, 225), Black, 0)) << "the block";
}

// One texture serves pictures of the same pixels whatever edge rule each shape draws with: a
// mesh repeats its picture beyond its texture coordinates, a rectangle's picture stops at its
// edge, also when both draw in one frame.
TEST_F(DisplayPixels, PicturesOfTheSamePixelsDrawWithTheirOwnShapesEdgeRule) {
    auto halves = [](int x, int) { return x < 1 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255}; };
    PictureSquare mesh(-150.0);
    mesh.picture.newImage(2, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) mesh.picture.setPixel(x, y, halves(x, y).r, 0, halves(x, y).b, 255);
    fk_MeshData twice = mesh.shape.getMesh();
    for (float& uv : twice.cornerUVs) uv *= 2.0f;   // the picture twice across
    mesh.shape.setMesh(twice);
    const std::string path = display_test::tempPath("halves.png");
    ASSERT_TRUE(display_test::writePNG(path, 2, 2, halves));
    fk_RectTexture rect;
    ASSERT_TRUE(rect.loadPNG(path));
    std::remove(path.c_str());
    rect.setRectSize(100.0, 100.0);
    rect.setFilter(FilterLinear);
    rect.setCombineMode(CombineReplace);
    fk_Model panel(&rect);
    panel.glPlaceAt(150.0, 0.0, 0.0);
    scene.addModel(&mesh.model);
    scene.addModel(&panel);

    ASSERT_TRUE(windows.drawFrame());
    EXPECT_EQ(fk_GpuCache::textureOf(mesh.picture), fk_GpuCache::textureOf(rect.getImage())) << "one texture";
    const int meshX = 400 - 271, panelX = 400 + 271;
    // Across the mesh: red, blue, red, blue in quarters.
    for (int quarter = 0; quarter < 4; ++quarter) {
        const Rgba want = quarter % 2 == 0 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255};
        EXPECT_TRUE(near(windows.scene.pixel(meshX - 90 + 45 * quarter + 22, 225), want)) << "quarter " << quarter;
    }
    // The rectangle's left edge is its own red, not blended with the blue of its other edge.
    EXPECT_TRUE(near(windows.scene.pixel(panelX - 89, 225), {255, 0, 0, 255}, 12));
    EXPECT_TRUE(near(windows.scene.pixel(panelX + 89, 225), {0, 0, 255, 255}, 12));
}

// Closing the holding window takes the GL context with it: what dies afterwards is only
// forgotten, and a window shown again draws everything afresh.
TEST_F(DisplayPixels, ClosedWindowForgetsItsContextAndDrawsAgainWhenShown) {
    auto doomed = std::make_unique<fk_Block>(100.0, 100.0, 100.0);
    fk_Block kept(100.0, 100.0, 100.0);
    fk_Model a(doomed.get()), b(&kept);
    a.setMaterial(paletteMaterial14);
    b.setMaterial(paletteMaterial14);
    b.glPlaceAt(-150.0, 0.0, 0.0);
    scene.addModel(&a);
    scene.addModel(&b);
    ASSERT_TRUE(windows.drawFrame());

    windows.top.hide();
    Fl::check();
    EXPECT_EQ(windows.scene.context(), nullptr);
    a.setShape(nullptr);
    doomed.reset();

    windows.show();
    ASSERT_TRUE(windows.drawFrame());
    EXPECT_FALSE(near(windows.scene.pixel(400 - 200, 225), Black, 0)) << "the kept block, uploaded again";
    EXPECT_TRUE(near(windows.scene.pixel(400 + 60, 225), Black, 0));
}

}   // namespace
