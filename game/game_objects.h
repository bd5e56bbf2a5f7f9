#pragma once

#include <FL/Fl_Window.H>

#include <ostream>

#include "characters/character_model.h"
#include "game/anima_turret.h"
#include "game/around_cubes.h"
#include "game/field.h"
#include "game/frame_limiter.h"
#include "game/game_camera.h"
#include "game/game_session.h"
#include "game/hud.h"
#include "game/key_latch.h"
#include "game/key_source.h"
#include "game/play_timer.h"
#include "game/player.h"
#include "game/rock_king.h"
#include "game/sound_set.h"
#include "game/startup.h"
#include "game/wall_volley.h"
#include "kit/scene/light.h"
#include "kit/scene/model.h"
#include "kit/scene/world.h"
#include "kit/window/window.h"

// One parallel light with white ambient and diffuse, shining from the origin along
// (0.5, -1, 0) normalised: downward and toward +x. The palette is set up first.
void setUpLight(fk_Model& lightModel, fk_Light& light);

// Every object of the game, held by value for as long as the record lives: the windows, the
// scene and its light, the frame limiter and every game object, then what the main loop works
// on. The members are built in the order they are declared, which is the order of start-up,
// with the start-up's other work (the timing log's lines, closing the top-level window as a
// container, the palette and the light, reading both characters, entering the scene) done at
// its place between them; they are destroyed in the exact reverse when the record goes. Nothing
// is taken out of the scene before: the scene outlives every model it lists.
//
// Building the record shows no window, draws nothing and polls no key, so it needs no display:
// the windows show only when showWindows is called, and running the loop belongs to the entry
// point alone. Paths are relative
// to the working folder; a file that cannot be read gives its message and start-up goes on.
class GameObjects {
    // Runs one step of start-up at its place among the members.
    struct StartupStep {
        template <class Step>
        explicit StartupStep(Step step) {
            step();
        }
    };

public:
    static constexpr int kWindowWidth = 800;
    static constexpr int kWindowHeight = 450;
    static constexpr unsigned int kFramesPerSecond = 60;
    static constexpr const char* kWindowTitle = "Quorvane クオルヴァン！";   // UTF-8, as FLTK takes it

    // The game played from the scene window's keys, the timing log written to startupLog.
    explicit GameObjects(std::ostream& startupLog);
    // The game played from another keyboard (a test's), which must outlive the record.
    GameObjects(std::ostream& startupLog, KeySource keyboard);
    GameObjects(const GameObjects&) = delete;
    GameObjects& operator=(const GameObjects&) = delete;

    // --- the windows, the scene and its light ---
    Fl_Window topWindow{kWindowWidth, kWindowHeight, kWindowTitle};
    fk_Model lightModel;
    fk_Light light{LightDirectional};
    fk_World scene;
    // Built while the top-level window is the open container, so it becomes its child and
    // fills it.
    fk_Window sceneWindow{0, 0, kWindowWidth, kWindowHeight, "FK Window"};

    // --- the game objects; each stretch of start-up ends in its line of the timing log ---
    StartupLog timingLog;   // the first interval starts here, once the scene window stands
    Field field;
    StartupStep floorBuilt{[this] { timingLog.line("field "); }};
    FrameLimiter frameLimiter{kFramesPerSecond, true};
    StartupStep sceneFrameReady{[this] {
        topWindow.end();
        fk_SetupMaterialPalette();
        setUpLight(lightModel, light);
    }};
    Player player;
    CharacterModel playerCharacter;
    StartupStep playerRead{[this] {
        loadPlayerCharacter(playerCharacter);
        timingLog.line("playerModel &playerMotion ");
    }};
    CharacterModel enemyCharacter;
    StartupStep enemyRead{[this] {
        loadEnemyCharacter(enemyCharacter);
        timingLog.line("rockkingModel &rockkingMotion ");
    }};
    AroundCubes aroundCubes{player.getPosition()};
    StartupStep cubesBuilt{[this] { timingLog.line("quorVane "); }};
    AnimaTurret turret;
    RockKing enemy;
    WallVolley volley{enemy.getPosition()};
    SoundSet sounds;
    StartupStep soundsOpened{[this] { timingLog.line("sound "); }};
    GameCamera camera{enemy.getPosition()};
    PlayTimer playTimer;
    KeyLatch keyLatch;
    Hud hud;
    StartupStep sceneEntered{[this] {
        timingLog.line("draw ");
        enterScene();
        timingLog.line("sceneEntry ");
        timingLog.close();
    }};

    // --- what the loop works on besides the objects ---
    // The keyboard the game states and the play frame poll.
    KeySource keys;
    GameSession session;

    // Hands the scene to the scene window and shows the top-level window, then the scene window
    // inside it; the first frame is drawn by the next event handling.
    void showWindows();

private:
    // The scene as the loop first draws it: seen through the game's camera, lit by the light,
    // drawn with alpha blending, with the display's sprites in the overlay bound to the scene
    // window (the camera is set first).
    void enterScene();
};
