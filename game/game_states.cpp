#include "characters/character_model.h"
#include "game/around_cubes.h"
#include "game/field.h"
#include "game/game_camera.h"
#include "game/game_objects.h"
#include "game/game_session.h"
#include "game/hud.h"
#include "game/key_latch.h"
#include "game/motion_selection.h"
#include "game/play_frame.h"
#include "game/play_timer.h"
#include "game/player.h"
#include "game/rock_king.h"
#include "game/sound_set.h"
#include "game/wall_volley.h"

namespace {

// The fight's models enter the scene each time play starts from the title; models already listed
// move to the end of their lists.
void enterPlayModels(GameObjects& game) {
    game.player.addToScene(&game.scene);
    game.field.addToScene(&game.scene);
    game.aroundCubes.addToScene(&game.scene);
    game.enemy.addToScene(&game.scene);
    game.volley.addToScene(&game.scene);
    game.playerCharacter.addToScene(&game.scene);
    game.enemyCharacter.addToScene(&game.scene);
}

// False when the quit item was chosen.
bool titlePass(GameObjects& game) {
    int& cursor = game.session.titleCursor;
    if (game.keyLatch.pressedUp(game.keys)) --cursor;
    if (game.keyLatch.pressedDown(game.keys)) ++cursor;
    if (game.keyLatch.pressedLeft(game.keys)) --cursor;
    if (game.keyLatch.pressedRight(game.keys)) ++cursor;
    if (cursor < 0) cursor = 1;
    if (cursor > 1) cursor = 0;

    if (game.keys.isCharKeyDown('Z', false)) {
        if (cursor != 0) return false;
        game.session.gameState = GameState::Play;
        enterPlayModels(game);
    }
    composeTitle(game);
    return true;
}

void pausePass(GameObjects& game) {
    if (game.keyLatch.pressedP(game.keys)) game.session.gameState = GameState::Play;
    game.hud.drawPause(&game.scene);   // over the last play screen
}

bool enterHeldInside(const GameObjects& game) { return game.keys.isSpecialKeyDown(FK_ENTER, true); }

void stageClearPass(GameObjects& game) {
    game.hud.removeFromScene(&game.scene);
    game.hud.drawClear(game.playTimer.getHundredths(), &game.scene);
    if (enterHeldInside(game)) restartGame(game);
}

void gameOverPass(GameObjects& game) {
    game.hud.removeFromScene(&game.scene);
    game.hud.drawGameOver(&game.scene);
    if (enterHeldInside(game)) restartGame(game);
}

}   // namespace

void composeTitle(GameObjects& game) {
    game.hud.removeFromScene(&game.scene);
    game.hud.drawTitle(game.session.titleCursor, &game.scene);
}

bool actOnGameState(GameObjects& game) {
    switch (game.session.gameState) {
    case GameState::Title: return titlePass(game);
    case GameState::Play: runPlayFrame(game); break;
    case GameState::Pause: pausePass(game); break;
    case GameState::StageClear: stageClearPass(game); break;
    case GameState::GameOver: gameOverPass(game); break;
    default: break;
    }
    return true;
}

// The turret, the key latches, the characters' playback and the scene's lists are left as they
// are: the turret carries its state into the next game.
void restartGame(GameObjects& game) {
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
    game.session.playerMotionRequest = PlayerMotion::Stand;
    game.session.enemyMotionRequest = EnemyMotion::Stand;
    game.session.gameState = GameState::Title;
}
