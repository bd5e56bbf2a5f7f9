#pragma once

#include "game/motion_selection.h"

class GameObjects;

// The screen the game is on. A state is only ever compared for equality, never counted or
// ordered: the values are labels, and any distinct ints would do.
namespace GameState {
constexpr int Title = 0;
constexpr int Play = 1;
constexpr int Pause = -999;        // play held: no play frame runs, the last play screen stays
constexpr int StageClear = 9999;   // the enemy fell: the clear screen until Enter
constexpr int GameOver = -9999;    // the player fell: the game-over screen until Enter
}   // namespace GameState

// The main loop's own variables: which screen is up, the title's cursor and the motion each
// character is asked to play. Everything else the loop works on is a game object.
struct GameSession {
    int gameState = GameState::Title;
    int titleCursor = 0;                             // 0 the start item, 1 the quit item
    int playerMotionRequest = PlayerMotion::Stand;   // PlayerMotion::HoldPose plays nothing
    int enemyMotionRequest = EnemyMotion::Stand;
};

// One pass of the main loop's game logic, once the scene window has drawn: the title, a play
// frame, pause or an end screen, as the session's game state says. False when the title's quit
// item was chosen, which ends the loop.
bool actOnGameState(GameObjects& game);

// The title screen as the title's pass composes it: every sprite of the display out of the
// overlay, then the title with the cursor. The entry point composes it once before the first
// frame too, so that the first picture drawn is the title.
void composeTitle(GameObjects& game);

// Back to the title from an end screen: every record but the turret to its start, in order.
void restartGame(GameObjects& game);
