#pragma once

// A headless driver of the whole game, for tests and benchmarks: the game's own record of every
// object, built as the entry point builds it in the generated data folder, a scripted keyboard
// behind the key seam, and the game's own pass of the main loop run frame by frame. No window is
// shown, and none needs a display, unless a test asks with showAndDraw; the start-up's timing
// log goes to a string.

#include <FL/Fl.H>
#include <unistd.h>

#include <bitset>
#include <sstream>
#include <string>
#include <vector>

#include "game/game_objects.h"
#include "game/game_session.h"
#include "game/user_message.h"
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

// The game as main builds it, through the same record; its objects go by their own names.
struct Game {
    explicit Game(const std::string& folder = dataFolder()) : working(folder) {}

    // One pass of the loop's game logic; false when the title's quit item was chosen.
    bool pass() { return actOnGameState(objects); }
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
    // Shows the windows as the entry point does and handles events until the first frame is
    // drawn, for a few seconds at most; answers whether it was.
    bool showAndDraw() {
        objects.showWindows();
        for (int i = 0; i < 200 && !sceneWindow.hasBeenDrawn(); ++i) Fl::wait(0.02);
        return sceneWindow.hasBeenDrawn();
    }
    // From the title into play.
    void startPlay() {
        keys.hold('Z');
        pass();
        keys.release('Z');
    }

    WorkingFolder working;
    ScriptedKeys keys;
    std::ostringstream startupLog;
    GameObjects objects{startupLog, KeySource(keys)};

    fk_World& scene = objects.scene;
    fk_Window& sceneWindow = objects.sceneWindow;
    Field& field = objects.field;
    Player& player = objects.player;
    CharacterModel& playerCharacter = objects.playerCharacter;
    CharacterModel& enemyCharacter = objects.enemyCharacter;
    AroundCubes& aroundCubes = objects.aroundCubes;
    AnimaTurret& turret = objects.turret;
    RockKing& enemy = objects.enemy;
    WallVolley& volley = objects.volley;
    SoundSet& sounds = objects.sounds;
    GameCamera& camera = objects.camera;
    PlayTimer& playTimer = objects.playTimer;
    KeyLatch& keyLatch = objects.keyLatch;
    Hud& hud = objects.hud;
    GameSession& session = objects.session;
};

}   // namespace fight_test
