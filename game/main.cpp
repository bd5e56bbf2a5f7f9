// Quorvane's entry point: the windows, the scene and its light, every game object in its fixed
// order with the start-up's timing log, and the paced main loop. Every object lives in main's
// own frame for the whole run and is destroyed in the reverse order of construction when the
// loop ends.

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <iostream>

#include "characters/character_model.h"
#include "game/anima_turret.h"
#include "game/around_cubes.h"
#include "game/field.h"
#include "game/frame_limiter.h"
#include "game/game_camera.h"
#include "game/game_session.h"
#include "game/hud.h"
#include "game/key_latch.h"
#include "game/play_timer.h"
#include "game/player.h"
#include "game/rock_king.h"
#include "game/sound_set.h"
#include "game/startup.h"
#include "game/wall_volley.h"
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

// The scene as the loop first draws it: seen through the game's camera, lit by the light, drawn
// with alpha blending, with the display's sprites in the overlay.
void enterScene(fk_World& scene, fk_Window& sceneWindow, fk_Model& lightModel, GameCamera& camera, Hud& hud) {
    scene.setCamera(camera.getCameraModel());
    scene.addModel(&lightModel);
    scene.setBlending(true);
    hud.addToScene(&scene, &sceneWindow);
}

// The paced main loop. Each pass has one of three outcomes: it goes on, it waits for events while
// the top-level window is hidden, or it ends the loop when no window is left; the title's quit
// item ends it too. Once the first frame (the title) is on the screen, everything the game can
// show is made ready to be drawn, so that play begins without waiting for any of it.
void runMainLoop(Fl_Window& topWindow, fk_Window& sceneWindow, FrameLimiter& frameLimiter, GameSession& game) {
    bool prepared = false;
    for (;;) {
        frameLimiter.tick();
        if (!topWindow.visible()) {
            if (Fl::wait() == 0) return;
            continue;
        }
        if (frameLimiter.isDrawFrame()) sceneWindow.requestFrame(true);
        if (Fl::check() == 0) return;
        if (!sceneWindow.hasBeenDrawn()) continue;
        if (!prepared) {
            sceneWindow.prepareEverything();
            prepared = true;
        }
        if (!actOnGameState(game)) return;
    }
}

}  // namespace

int main() {
    Fl_Window topWindow(windowWidth, windowHeight, gameTitle);
    fk_Model lightModel;
    fk_Light light(LightDirectional);
    fk_World scene;
    fk_Window sceneWindow(0, 0, windowWidth, windowHeight, "FK Window");

    StartupLog log(std::cout);
    Field field;
    log.line("field ");

    FrameLimiter frameLimiter(framesPerSecond, true);
    topWindow.end();
    fk_SetupMaterialPalette();
    setUpLight(lightModel, light);
    Player player;
    CharacterModel playerCharacter;
    loadPlayerCharacter(playerCharacter);
    log.line("playerModel &playerMotion ");

    CharacterModel enemyCharacter;
    loadEnemyCharacter(enemyCharacter);
    log.line("rockkingModel &rockkingMotion ");

    AroundCubes aroundCubes(player.getPosition());
    log.line("quorVane ");
    AnimaTurret turret;
    RockKing enemy;
    WallVolley volley(enemy.getPosition());
    SoundSet sounds;
    log.line("sound ");
    GameCamera camera(enemy.getPosition());
    PlayTimer playTimer;
    KeyLatch keyLatch;
    Hud hud;
    log.line("draw ");
    enterScene(scene, sceneWindow, lightModel, camera, hud);
    log.line("sceneEntry ");
    log.close();

    GameSession game{scene,  field,   player, playerCharacter, enemyCharacter, aroundCubes, turret, enemy,
                     volley, sounds,  camera, playTimer,       keyLatch,       hud,         KeySource(sceneWindow)};

    composeTitle(game);
    sceneWindow.attachScene(&scene);
    topWindow.show();
    sceneWindow.show();

    runMainLoop(topWindow, sceneWindow, frameLimiter, game);
    return 0;
}
