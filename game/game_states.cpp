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
#include "game/wall_volley.h"
#include "characters/character_model.h"

namespace {

constexpr int EnterKey = 6;   // the scene window's special key code

// The play time in whole hundredths of a second, truncated toward zero.
int hundredths(const PlayTimer& timer) { return static_cast<int>(timer.getTime() * 100.0); }

// The fight's models enter the scene each time play starts from the title; models already listed
// move to the end of their lists.
void enterPlayModels(GameSession& game) {
    game.player.addToScene(&game.scene);
    game.field.addToScene(&game.scene);
    game.aroundCubes.addToScene(&game.scene);
    game.enemy.addToScene(&game.scene);
    game.volley.addToScene(&game.scene);
    game.playerCharacter.addToScene(&game.scene);
    game.enemyCharacter.addToScene(&game.scene);
}

// False when the quit item was chosen.
bool titlePass(GameSession& game) {
    if (game.keyLatch.pressedUp(game.keys)) --game.titleCursor;
    if (game.keyLatch.pressedDown(game.keys)) ++game.titleCursor;
    if (game.keyLatch.pressedLeft(game.keys)) --game.titleCursor;
    if (game.keyLatch.pressedRight(game.keys)) ++game.titleCursor;
    if (game.titleCursor < 0) game.titleCursor = 1;
    if (game.titleCursor > 1) game.titleCursor = 0;

    if (game.keys.isCharKeyDown('Z', false)) {
        if (game.titleCursor != 0) return false;
        game.gameState = Play;
        enterPlayModels(game);
    }
    composeTitle(game);
    return true;
}

void pausePass(GameSession& game) {
    if (game.keyLatch.pressedP(game.keys)) game.gameState = Play;
    game.hud.drawPause(&game.scene);   // over the last play screen
}

bool enterHeldInside(const GameSession& game) { return game.keys.isSpecialKeyDown(EnterKey, true); }

void stageClearPass(GameSession& game) {
    game.hud.removeFromScene(&game.scene);
    game.hud.drawClear(hundredths(game.playTimer), &game.scene);
    if (enterHeldInside(game)) restartGame(game);
}

void gameOverPass(GameSession& game) {
    game.hud.removeFromScene(&game.scene);
    game.hud.drawGameOver(&game.scene);
    if (enterHeldInside(game)) restartGame(game);
}

}  // namespace

void composeTitle(GameSession& game) {
    game.hud.removeFromScene(&game.scene);
    game.hud.drawTitle(game.titleCursor, &game.scene);
}

bool actOnGameState(GameSession& game) {
    switch (game.gameState) {
    case Title: return titlePass(game);
    case Play: runPlayFrame(game); break;
    case Pause: pausePass(game); break;
    case StageClear: stageClearPass(game); break;
    case GameOver: gameOverPass(game); break;
    default: break;
    }
    return true;
}

// The turret, the key latches, the characters' playback and the scene's lists are left as they
// are: the turret carries its state into the next game.
void restartGame(GameSession& game) {
    game.hud.reset();
    game.enemy.reset();
    game.volley.reset();
    game.volley.followEnemy(game.enemy.getPosition());
    game.camera.reset(game.enemy.getPosition());
    game.field.restoreCubes();
    game.aroundCubes.reset();
    game.player.reset();
    game.playTimer.reset();
    game.sounds.stopSounds();
    game.playerMotionRequest = 0;
    game.enemyMotionRequest = 0;
    game.gameState = Title;
}
