#pragma once

class GameObjects;

// The screen the game is on.
enum GameState : int {
    Title = 0,
    Play = 1,
    Pause = -999,
    StageClear = 9999,
    GameOver = -9999,
};

// The main loop's own variables: which screen is up, the title's cursor and the motion each
// character is asked to play. Everything else the loop works on is a game object.
struct GameSession {
    int gameState = Title;
    int titleCursor = 0;            // 0 the start item, 1 the quit item
    int playerMotionRequest = 0;    // -1 plays nothing
    int enemyMotionRequest = 0;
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
