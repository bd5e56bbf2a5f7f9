#pragma once

// A headless driver of the whole game, for tests and benchmarks: every game object built in the
// entry point's order in the generated data folder, a scripted keyboard behind the key seam, and
// the game's own pass of the main loop run frame by frame. No window is shown; the scene window
// exists only to bind the display's sprites (it needs an X display all the same).

#include <unistd.h>

#include <bitset>
#include <string>
#include <vector>

#include "characters/character_model.h"
#include "game/anima_turret.h"
#include "game/around_cubes.h"
#include "game/field.h"
#include "game/game_camera.h"
#include "game/game_session.h"
#include "game/hud.h"
#include "game/key_latch.h"
#include "game/play_timer.h"
#include "game/player.h"
#include "game/rock_king.h"
#include "game/sound_set.h"
#include "game/startup.h"
#include "game/user_message.h"
#include "game/wall_volley.h"
#include "kit/scene/light.h"
#include "kit/scene/material.h"
#include "kit/scene/model.h"
#include "kit/scene/world.h"
#include "kit/window/window.h"
#include "tests/tools/data_folder.h"

namespace fight_test {

// Keys held by the script, and whether the pointer is inside the scene window.
struct ScriptedKeys {
    std::bitset<256> chars;
    std::bitset<32> specials;
    bool pointerInside = true;

    bool isCharKeyDown(char key, bool insideOnly) const {
        if (insideOnly && !pointerInside) return false;
        return chars[static_cast<unsigned char>(key)];
    }
    bool isSpecialKeyDown(int code, bool insideOnly) const {
        if (insideOnly && !pointerInside) return false;
        return code >= 0 && code < 32 && specials[code];
    }
    void hold(char key) { chars[static_cast<unsigned char>(key)] = true; }
    void release(char key) { chars[static_cast<unsigned char>(key)] = false; }
    void holdSpecial(int code) { specials[code] = true; }
    void releaseSpecial(int code) { specials[code] = false; }
    void releaseAll() {
        chars.reset();
        specials.reset();
    }
};

constexpr int LeftKey = FK_LEFT, RightKey = FK_RIGHT, UpKey = FK_UP, DownKey = FK_DOWN, EnterKey = FK_ENTER;

inline std::vector<std::string>& recordedMessages() {
    static std::vector<std::string> messages;
    return messages;
}
inline void recordMessage(const std::string& text) { recordedMessages().push_back(text); }

// Works in the given folder (the data folder by default) with messages recorded, for as long
// as it lives.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::string& folder = dataFolder()) {
        char here[4096];
        if (getcwd(here, sizeof here)) previous_ = here;
        entered = chdir(folder.c_str()) == 0;
        recordedMessages().clear();
        setUserMessageSink(recordMessage);
    }
    ~WorkingFolder() {
        setUserMessageSink(nullptr);
        if (!previous_.empty() && chdir(previous_.c_str()) != 0) previous_.clear();
    }
    bool entered = false;

private:
    std::string previous_;
};

// The game as main builds it, in main's order.
struct Game {
    explicit Game(const std::string& folder = dataFolder()) : working(folder) {
        light.setShape(&lightShape);
        loadPlayerCharacter(playerCharacter);
        loadEnemyCharacter(enemyCharacter);
        scene.setCamera(camera.getCameraModel());
        scene.addModel(&light);
        scene.setBlending(true);
        hud.addToScene(&scene, &sceneWindow);
    }

    // One pass of the loop's game logic; false when the title's quit item was chosen.
    bool pass() { return actOnGameState(session); }
    // Holds the key for two passes, then lets it go for one.
    void press(char key) {
        keys.hold(key);
        pass();
        pass();
        keys.release(key);
        pass();
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) pass();
    }
    // From the title into play.
    void startPlay() {
        keys.hold('Z');
        pass();
        keys.release('Z');
    }

    WorkingFolder working;
    fk_Model light;
    fk_Light lightShape{LightDirectional};
    fk_World scene;
    fk_Window sceneWindow{0, 0, 800, 450, "FK Window"};
    Field field;
    bool paletteReady = (fk_SetupMaterialPalette(), true);
    Player player;
    CharacterModel playerCharacter;
    CharacterModel enemyCharacter;
    AroundCubes aroundCubes{player.getPosition()};
    AnimaTurret turret;
    RockKing enemy;
    WallVolley volley{enemy.getPosition()};
    SoundSet sounds;
    GameCamera camera{enemy.getPosition()};
    PlayTimer playTimer;
    KeyLatch keyLatch;
    Hud hud;
    ScriptedKeys keys;
    GameSession session{scene,  field,  player, playerCharacter, enemyCharacter, aroundCubes, turret, enemy,
                        volley, sounds, camera, playTimer,       keyLatch,       hud,         KeySource(keys)};
};

}  // namespace fight_test
