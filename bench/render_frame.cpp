// Frame time of a play-sized scene under the software renderer at 800 x 450: 300 textured
// models (floor-like cubes and five large background panels) and 270 cut sprites.

#include <benchmark/benchmark.h>

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "kit/gl/gl_headers.h"
#include "kit/image/image.h"
#include "kit/scene/light.h"
#include "kit/scene/material.h"
#include "kit/scene/model.h"
#include "kit/scene/world.h"
#include "kit/shape/ifs_texture.h"
#include "kit/shape/rect_texture.h"
#include "kit/sprite/sprite_model.h"
#include "kit/window/window.h"
#include "tests/kit/display_fixtures.h"

namespace {

// True only when DISPLAY names a display that an X connection can actually open; the connection is
// closed at once, so this is just a probe that lets the benchmark skip before any window is built.
bool displayAvailable() {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) return false;
    Display* d = XOpenDisplay(name);
    if (!d) return false;
    XCloseDisplay(d);
    return true;
}

void fillChecker(fk_Image& image, int size) {
    image.newImage(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Squares of 8 pixels alternate: pixel (9, 3) gives (1 + 0) % 2 = 1, colour (200, 120,
            // 60); pixel (17, 3) gives 0, colour (60, 120, 200); alpha is 255 everywhere.
            const int on = ((x / 8) + (y / 8)) % 2;
            image.setPixel(x, y, on ? 200 : 60, 120, on ? 60 : 200, 255);
        }
}

// A 45-wide cube as a textured mesh, each face showing the whole picture.
fk_MeshData cubeMesh() {
    fk_MeshData m;
    const float h = 22.5f;
    const float corner[8][3] = {{-h, -h, -h}, {h, -h, -h}, {-h, h, -h}, {h, h, -h},
                                {-h, -h, h},  {h, -h, h},  {-h, h, h},  {h, h, h}};
    // Corner index is x + 2y + 4z in bits of sign, so corner 5 is (h, -h, h); positions are flat,
    // three floats per corner.
    for (const auto& c : corner) m.positions.insert(m.positions.end(), c, c + 3);
    // Each quad's corners run counterclockwise seen from outside, matching the normal in the same
    // row of normal[].
    const int quads[6][4] = {{4, 5, 7, 6}, {1, 0, 2, 3}, {5, 1, 3, 7}, {0, 4, 6, 2}, {6, 7, 3, 2}, {0, 1, 5, 4}};
    const float normal[6][3] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int f = 0; f < 6; ++f) {
        // Each quad becomes triangles (0, 1, 2) and (0, 2, 3); normals and UVs are stored per
        // triangle corner, so the 8 shared positions carry 36 corners, and uv[k] maps quad corners
        // 0 to 3 onto the whole picture.
        for (int k : {0, 1, 2, 0, 2, 3}) {
            m.triangles.push_back(quads[f][k]);
            m.cornerNormals.insert(m.cornerNormals.end(), normal[f], normal[f] + 3);
            m.cornerUVs.insert(m.cornerUVs.end(), uv[k], uv[k] + 2);
        }
    }
    return m;
}

struct PlayScene {
    // 295 cubes plus 5 panels make the 300 models; at 81 cubes per layer that is three full layers
    // and 52 cubes of a fourth.
    static constexpr int Cubes = 295, Panels = 5, Sprites = 270;

    // The window is declared after top, so FLTK adds it to top while top's group is open;
    // top.end() in the constructor closes that group.
    Fl_Window top{800, 450, "render frame"};
    fk_Light light{LightDirectional};
    fk_Model lightModel, camera;
    fk_World scene;
    fk_Window window{0, 0, 800, 450, "FK Window"};
    fk_Image cubePicture, spriteSheet;
    fk_IFSTexture cube;
    std::vector<std::unique_ptr<fk_RectTexture>> panelShapes;
    // Members are destroyed in reverse order, so the models and sprites go before the shapes,
    // pictures, window and scene they point at.
    std::vector<std::unique_ptr<fk_Model>> models;
    std::vector<std::unique_ptr<fkut_SpriteModel>> sprites;

    PlayScene() {
        top.end();
        fk_SetupMaterialPalette();
        lightModel.setShape(&light);
        lightModel.setMaterial(paletteMaterial36);
        lightModel.getMaterial()->setAmbientDiffuse(1.0, 1.0, 1.0);
        lightModel.glFocus(0.5, -1.0, 0.0);
        scene.addModel(&lightModel);

        fillChecker(cubePicture, 64);
        cube.setMesh(cubeMesh());
        cube.setImage(&cubePicture);
        for (int i = 0; i < Cubes; ++i) {
            auto m = std::make_unique<fk_Model>(&cube);
            m->setMaterial(paletteMaterial36);
            // 9 by 9 per layer, 45 apart so neighbours touch: i = 0 sits at (-180, -22.5, -180), i
            // = 80 at (180, -22.5, 180), i = 81 starts the next layer at y = 27.5, leaving a
            // 5-unit gap.
            m->glPlaceAt(-180.0 + 45.0 * (i % 9), -22.5 + 50.0 * (i / 81), -180.0 + 45.0 * ((i / 9) % 9));
            scene.addModel(m.get());
            models.push_back(std::move(m));
        }
        const double panelPlace[Panels][3] = {
            {0, 1000, -2048}, {2048, 1000, 0}, {-2048, 1000, 0}, {0, 1000, 2048}, {0, -1010, 0}};
        for (int i = 0; i < Panels; ++i) {
            auto shape = std::make_unique<fk_RectTexture>();
            shape->setRectSize(4096.0, 4096.0);
            shape->setCombineMode(CombineReplace);
            shape->setFilter(FilterLinear);
            auto m = std::make_unique<fk_Model>(shape.get());
            m->glPlaceAt(panelPlace[i][0], panelPlace[i][1], panelPlace[i][2]);
            // Panel 0 looks from (0, 1000, -2048) toward (0, 3000, -4096); the fifth, below the
            // scene, looks from (0, -1010, 0) straight down to (0, -2020, 0). DrawBothFaces shows
            // them from either side.
            m->glFocus(panelPlace[i][0] * 2, panelPlace[i][1] * 2 + (i == 4 ? 0 : 1000), panelPlace[i][2] * 2);
            m->setDrawFlags(DrawTexture | DrawBothFaces);
            scene.addModel(m.get());
            panelShapes.push_back(std::move(shape));
            models.push_back(std::move(m));
        }
        camera.glPlaceAt(0.0, 250.0, 600.0);
        camera.glFocus(0.0, 0.0, 0.0);
        scene.setCamera(&camera);
        scene.setBlending(true);
        for (int i = 0; i < Sprites; ++i) {
            auto s = std::make_unique<fkut_SpriteModel>();
            s->bindToWindow(&window, &scene);
            scene.addOverlay(s.get());
            sprites.push_back(std::move(s));
        }
        window.attachScene(&scene);
        top.show();
        window.show();
    }

    // Panels and sprites read their own pictures, as in the game: a 256 x 256 panel picture,
    // and a 200 x 30 sheet of ten numerals that each sprite cuts one 20 x 30 numeral from.
    bool loadPictures() {
        const std::string panelPath = display_test::tempPath("bench_panel.png");
        const std::string sheetPath = display_test::tempPath("bench_sheet.png");
        // The background is opaque; the numerals are see-through around their strokes.
        auto checker = [](int x, int y, bool seeThrough) {
            const int on = ((x / 8) + (y / 8)) % 2;
            return display_test::Rgba{on ? 200 : 60, 120, on ? 60 : 200, on || !seeThrough ? 255 : 0};
        };
        bool ok = display_test::writePNG(panelPath, 256, 256, [&](int x, int y) { return checker(x, y, false); }) &&
                  display_test::writePNG(sheetPath, 200, 30, [&](int x, int y) { return checker(x, y, true); });
        // ok short-circuits, so after the first failure nothing more is loaded; the files are
        // removed either way.
        for (auto& p : panelShapes) ok = ok && p->loadPNG(panelPath);
        for (int i = 0; ok && i < Sprites; ++i) {
            fkut_SpriteModel& s = *sprites[static_cast<size_t>(i)];
            ok = s.loadPNG(sheetPath);
            // Sprite 13 cuts x = 60, the fourth numeral; 40 sprites of 20 fill each 800-wide row
            // from -400, and rows step 30 down from 225, so sprite 269 sits in the seventh row at
            // y = 45.
            s.setImageArea(20.0 * (i % 10), 0.0, 20.0, 30.0);
            s.setPosition(-400.0 + 20.0 * (i % 40), 225.0 - 30.0 * (i / 40));
        }
        std::remove(panelPath.c_str());
        std::remove(sheetPath.c_str());
        return ok;
    }
};

void BM_RenderPlayFrame(benchmark::State& state) {
    if (!displayAvailable()) {
        state.SkipWithError("no X display (set DISPLAY, e.g. under xvfb-run)");
        return;
    }
    PlayScene play;
    if (!play.loadPictures()) {
        state.SkipWithError("could not write or read the test pictures");
        return;
    }
    // range(0): 1 draws the models, 2 the sprites, 3 both (the play frame), 0 only clears and
    // swaps (the floor under every frame).
    if (!(state.range(0) & 1))
        for (auto& m : play.models) play.scene.removeModel(m.get());
    if (!(state.range(0) & 2))
        for (auto& s : play.sprites) play.scene.removeOverlay(s.get());
    // At most 30 waits of 0.05 s for the first draw, so the window's first showing stays out of
    // the timing; the run goes on even if it never reports drawn.
    for (int i = 0; i < 30 && !play.window.hasBeenDrawn(); ++i) Fl::wait(0.05);
    for (auto _ : state) {
        play.window.redraw();
        Fl::flush();
        play.window.make_current();
        // glFinish blocks until GL has finished the frame, so the time covers the rendering, not
        // just its submission.
        glFinish();
    }
    // Counted after the removals, so each argument reports what it actually drew.
    state.counters["models"] = static_cast<double>(play.scene.getModels().size());
    state.counters["sprites"] = static_cast<double>(play.scene.getOverlays().size());
}
BENCHMARK(BM_RenderPlayFrame)->Arg(3)->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}   // namespace
