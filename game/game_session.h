#pragma once

#include "game/key_source.h"

class AnimaTurret;
class AroundCubes;
class CharacterModel;
class Field;
class GameCamera;
class Hud;
class KeyLatch;
class PlayTimer;
class Player;
class RockKing;
class SoundSet;
class WallVolley;
class fk_World;

// The screen the game is on.
enum GameState : int {
    Title = 0,
    Play = 1,
    Pause = -999,
    StageClear = 9999,
    GameOver = -9999,
};

// What the main loop works on once start-up is done: the loop's own variables and the game's
// objects, which main owns and builds in its fixed order; the session only refers to them.
struct GameSession {
    fk_World& scene;
    Field& field;
    Player& player;
    CharacterModel& playerCharacter;
    CharacterModel& enemyCharacter;
    AroundCubes& aroundCubes;
    AnimaTurret& turret;
    RockKing& enemy;
    WallVolley& volley;
    SoundSet& sounds;
    GameCamera& camera;
    PlayTimer& playTimer;
    KeyLatch& keyLatch;
    Hud& hud;
    KeySource keys;

    int gameState = Title;
    int titleCursor = 0;            // 0 the start item, 1 the quit item
    int playerMotionRequest = 0;    // -1 plays nothing
    int enemyMotionRequest = 0;
};

// One pass of the main loop's game logic, once the scene window has drawn: the title, a play
// frame, pause or an end screen, as gameState says. False when the title's quit item was
// chosen, which ends the loop.
bool actOnGameState(GameSession& game);

// The title screen as the title's pass composes it: every sprite of the display out of the
// overlay, then the title with the cursor. The entry point composes it once before the first
// frame too, so that the first picture drawn is the title.
void composeTitle(GameSession& game);

// The fight's frame: every game object once, in the game's fixed order.
void runPlayFrame(GameSession& game);

// Back to the title from an end screen: every record but the turret to its start, in order.
void restartGame(GameSession& game);
