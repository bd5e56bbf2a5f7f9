// Quorvane's entry point: the windows, the scene and its light, the frame limiter, and the
// paced main loop. Every object lives in main's own frame for the whole run and is destroyed in
// the reverse order of construction when the loop ends.

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include "game/frame_limiter.h"
#include "game/key_latch.h"
#include "game/play_timer.h"
#include "kit/scene/light.h"
#include "kit/scene/material.h"
#include "kit/scene/model.h"
#include "kit/scene/world.h"
#include "kit/window/window.h"

namespace {

const char* const gameTitle = "Quorvane クオルヴァン！";   // UTF-8, as FLTK takes it
constexpr int windowWidth = 800;
constexpr int windowHeight = 450;
constexpr unsigned int framesPerSecond = 60;

// One parallel light with white ambient and diffuse, shining from the origin along
// (0.5, -1, 0) normalised: downward and toward +x.
void setUpLight(fk_Model& lightModel, fk_Light& light) {
    lightModel.setShape(&light);
    lightModel.setMaterial(paletteMaterial36);
    lightModel.getMaterial()->setAmbientDiffuse(1.0, 1.0, 1.0);
    lightModel.glPlaceAt(0.0, 0.0, 0.0);
    lightModel.glFocus(0.5, -1.0, 0.0);
}

// The start-up's scene entry: the scene as the loop first draws it, lit by the light and drawn
// with alpha blending.
void enterScene(fk_World& scene, fk_Model& lightModel) {
    scene.addModel(&lightModel);
    scene.setBlending(true);
}

// The game's states act here on each pass once the scene window has drawn; false ends the loop.
// There is no state yet to act on, so every pass goes on.
bool actOnGameState() { return true; }

// The paced main loop. Each pass has one of three outcomes: it goes on, it waits for events while
// the top-level window is hidden, or it ends the loop when no window is left.
void runMainLoop(Fl_Window& topWindow, fk_Window& sceneWindow, FrameLimiter& frameLimiter) {
    for (;;) {
        frameLimiter.tick();
        if (!topWindow.visible()) {
            if (Fl::wait() == 0) return;
            continue;
        }
        if (frameLimiter.isDrawFrame()) sceneWindow.requestFrame(true);
        if (Fl::check() == 0) return;
        if (!sceneWindow.hasBeenDrawn()) continue;
        if (!actOnGameState()) return;
    }
}

}  // namespace

int main() {
    Fl_Window topWindow(windowWidth, windowHeight, gameTitle);
    fk_Model lightModel;
    fk_Light light(LightDirectional);
    fk_World scene;
    fk_Window sceneWindow(0, 0, windowWidth, windowHeight, "FK Window");

    FrameLimiter frameLimiter(framesPerSecond, true);
    topWindow.end();
    fk_SetupMaterialPalette();
    setUpLight(lightModel, light);

    PlayTimer playTimer;
    KeyLatch keyLatch;
    enterScene(scene, lightModel);

    sceneWindow.attachScene(&scene);
    topWindow.show();
    sceneWindow.show();

    runMainLoop(topWindow, sceneWindow, frameLimiter);
    return 0;
}
