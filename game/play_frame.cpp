#include "characters/character_model.h"
#include "game/anima_turret.h"
#include "game/around_cubes.h"
#include "game/field.h"
#include "game/game_camera.h"
#include "game/game_session.h"
#include "game/hit_box.h"
#include "game/hud.h"
#include "game/key_latch.h"
#include "game/motion_selection.h"
#include "game/play_timer.h"
#include "game/player.h"
#include "game/rock_king.h"
#include "game/sound_set.h"
#include "game/wall_volley.h"

namespace {

// The scene window's special key codes of the arrows.
constexpr int LeftKey = 16, RightKey = 17, UpKey = 18, DownKey = 19;

constexpr int ContactDamage = 1;        // a body contact, a bar or a fall
constexpr int MostStockForLift = 6;     // a lift needs fewer stocked cubes than this
constexpr double FullAnimaGauge = 1.0;
constexpr double PlayTimeStep = PlayTimer::kFrameStep;   // seconds per frame
constexpr int CubeSlots = 6;
constexpr int FirstScore = 12345678, SecondScore = 0;

// --- toggles, walking and the player's own motion ---
void startFrame(GameSession& g) {
    if (g.keyLatch.pressedD(g.keys)) {
        g.player.toggleBoxDisplay();
        g.enemy.toggleBoxDisplay();
    }
    if (g.keyLatch.pressedQ(g.keys)) g.camera.toggleView();
    g.player.setCameraVector(g.camera.getViewDirection());
    g.player.clearStep();
    g.playerMotionRequest = startOfFrameRequest(g.playerMotionRequest);
}

void walk(GameSession& g) {
    if (!g.player.isControllable() || g.player.getAttackState() != 0) return;
    struct WalkKey {
        int key, direction, motion;
    };
    static constexpr WalkKey walkKeys[] = {
        {DownKey, 2, WalkBackMotion},
        {LeftKey, 4, WalkLeftMotion},
        {RightKey, 6, WalkRightMotion},
        {UpKey, 8, WalkFrontMotion},
    };
    for (const WalkKey& w : walkKeys) {
        if (!g.keys.isSpecialKeyDown(w.key, false)) continue;
        g.player.move(w.direction);
        g.playerMotionRequest = walkingRequest(g.playerMotionRequest, w.motion);
    }
}

void jumpAndFall(GameSession& g) {
    g.player.updateFacing();
    if (!g.player.isAirborne() && g.player.isControllable() && g.keyLatch.pressedC(g.keys)) {
        if (g.player.updateHover(false)) {
            g.player.updateHover(true);   // ends the hover after a fall, nothing more
        } else {
            g.player.jump(false);
            g.sounds.playJump();
            g.playerMotionRequest = JumpRiseMotion;
        }
    }
    if (!g.player.updateHover(false)) g.player.applyGravity();
    if (g.player.getAttackState() != 0) g.player.lungeForward();
    g.player.applyVelocity();
    g.player.updateRecoil();
}

// --- contacts on the player's step, before it is applied ---
// The knock-back advances on each of its three calls; a damage by the body starts it, so the
// bars are not tested in the same frame.
void contacts(GameSession& g) {
    HitBox onFloor = g.player.getHitBox();
    if (g.field.landingHitTest(&onFloor, g.player.getStepPtr())) {
        g.player.land();
        g.playerMotionRequest = landingRequest(g.playerMotionRequest);
    }
    if (!g.player.updateKnockBack()) {
        HitBox onBody = g.player.getHitBox();
        if (g.enemy.bodyHitTest(&onBody, g.player.getStepPtr()) && g.enemy.isAttacking()) {
            g.player.damage(ContactDamage);
            g.sounds.playDamage();
        }
    }
    if (!g.player.updateKnockBack()) {
        HitBox onBars = g.player.getHitBox();
        if (g.volley.volleyHitTest(&onBars, g.player.getStepPtr())) {
            g.player.damage(ContactDamage);
            g.sounds.playDamage();
        }
    }
    if (g.player.updateKnockBack()) g.playerMotionRequest = KnockBackMotion;
}

void placement(GameSession& g) {
    g.volley.followEnemy(g.enemy.getPosition());
    g.player.applyStep();
    g.player.updateShadow();
    g.player.faceTarget(g.enemy.getPosition());
    if (g.player.checkFall()) g.player.damage(ContactDamage);   // no sound for a fall
    placePlayerCharacter(g.playerCharacter, g.player.getPosition(), g.player.getDirection());
    g.aroundCubes.followPlayer(g.player.getPosition());
    g.aroundCubes.turnRing();
    g.camera.followPlayer(g.player.getPosition(), g.player.getDirection(), g.enemy.getPosition());
    g.camera.lookAtTarget(g.enemy.getPosition());
}

// --- lifting, throwing, summoning ---
// A lift takes the floor cube whether or not the stock found a free slot for it.
void actions(GameSession& g) {
    if (g.player.isControllable() && g.keyLatch.pressedV(g.keys) &&
        g.aroundCubes.getStockCount() < MostStockForLift && g.field.isCubePresent(-1)) {
        g.aroundCubes.addStock();
        g.field.takeCubeUnderPlayer(&g.scene);
        g.player.jump(true);
        g.sounds.playGet();
        g.playerMotionRequest = JumpRiseMotion;
    }
    if (g.keyLatch.pressedX(g.keys) && g.aroundCubes.getStockCount() >= 1) {
        g.aroundCubes.throwCube(g.enemy.getPosition());
        g.player.startRecoil();
        g.sounds.playGun();
        g.playerMotionRequest = ThrowMotion;
        restartThrowMotion(g.playerCharacter);
    }
    // While a turret stands the summon does nothing, but the stock and the gauge are spent.
    if (g.keyLatch.holdingSpace(g.keys) && g.player.getAnimaGauge() >= FullAnimaGauge &&
        g.aroundCubes.getStockCount() >= 1) {
        g.turret.summon(g.player.getPosition(), g.aroundCubes.getStockCount());
        g.aroundCubes.clearStock();
        g.player.clearAnimaGauge();
    }
}

void turretAndThrownCubes(GameSession& g) {
    g.turret.countFrames();
    g.turret.fire(g.enemy.getPosition());
    g.turret.updateShot();
    g.turret.expireShot(false);
    g.turret.syncBodyInScene(&g.scene);
    g.turret.syncShotInScene(&g.scene);
    g.aroundCubes.updateThrown();
    g.aroundCubes.recallCubes();
}

void swing(GameSession& g) {
    if (g.player.getAttackState() == 0) g.player.alignAttackHolder(g.player.getDirection());
    g.player.updateAttack();
    if (g.playTimer.getTime() * 100.0 > 1.0 && g.keyLatch.pressedZ(g.keys)) {
        if (g.aroundCubes.getStockCount() >= 1) {
            g.player.startAttack();
            g.playerMotionRequest = SwingMotion;
        } else {
            g.playerMotionRequest = EmptySwingMotion;
        }
    }
    g.player.fillAnimaGauge();
}

// Cubes and the shot use the combo rate of the previous frame's count; the blade applies this
// frame's rate itself and keeps its own combo.
void hitsOnEnemy(GameSession& g) {
    for (int slot = 0; slot < CubeSlots; ++slot) {
        HitBox target = g.enemy.getHitBox();
        if (g.aroundCubes.cubeHitTest(slot, &target, g.aroundCubes.getZeroStep())) {
            g.enemy.damage(g.aroundCubes.takeHitDamage(g.player.getComboRate()));
            g.player.addCombo();
        }
    }
    HitBox shotTarget = g.enemy.getHitBox();
    if (g.turret.shotHitTest(&shotTarget, g.turret.getZeroStep())) {
        g.enemy.damage(g.turret.takeHitDamage(g.player.getComboRate()));
        g.player.addCombo();
    }
    g.player.updateCombo();
    HitBox bladeTarget = g.enemy.getHitBox();
    if (g.player.attackHitTest(&bladeTarget, g.aroundCubes.getZeroStep())) {
        g.enemy.damage(g.player.takeHitDamage());
        g.sounds.playSlash();
    }
}

void enemyFrame(GameSession& g) {
    g.enemy.updateAlive();
    g.enemy.updateHitFlash();
    g.volley.setEnemyAlive(g.enemy.isAlive());
    for (int i = 0; i < g.field.getCubeCount(); ++i) {
        HitBox cube = g.field.getCubeHitBox(i);
        g.enemy.floorHitTest(&cube, g.field.isCubePresent(i), g.field.getZeroStep());
    }
    g.enemy.updateState();
    g.enemy.updateMotion();
    g.enemy.updateShadow();
    g.enemy.clearLanded();
    g.enemy.faceTarget(g.player.getPosition());
    if (g.enemy.isAlive()) {
        g.volley.fireVolley(g.enemy.getState());
        g.volley.updateFlight();
    }
    placeEnemyCharacter(g.enemyCharacter, g.enemy.getPosition(), g.enemy.getDirection());
}

void motions(GameSession& g) {
    g.enemyMotionRequest = enemyRequestFromState(g.enemyMotionRequest, g.enemy.getState());
    g.playerMotionRequest = jumpPhaseRequest(g.playerMotionRequest, g.player.getStep().y);
    playPlayerMotion(g.playerCharacter, g.playerMotionRequest);
    playEnemyMotion(g.enemyCharacter, g.enemyMotionRequest);
}

// The stage is cleared when the enemy falls, the game lost when the player does; both in one
// frame end in game over.
void timeAndEnd(GameSession& g) {
    if (g.keyLatch.pressedH(g.keys)) g.hud.toggleHelp();
    if (g.enemy.isAlive()) g.playTimer.addTime(PlayTimeStep);
    g.enemy.updateAlive();
    if (!g.enemy.isAlive()) g.gameState = StageClear;
    g.player.updateAlive();
    if (!g.player.isAlive()) g.gameState = GameOver;
}

void display(GameSession& g) {
    g.aroundCubes.updateStockDrawFlags();
    g.aroundCubes.updateThrownDrawFlags();
    g.field.updateDrawFlags();
    g.enemy.updateDrawFlags();
    g.volley.updateDrawFlags();
    g.player.updateDrawFlags();
    g.aroundCubes.syncPicturesInScene(&g.scene);
    g.aroundCubes.placePictures();

    fk_World* scene = &g.scene;
    g.hud.removeFromScene(scene);
    g.hud.drawIcons(scene);
    g.hud.drawHpGauges(g.player.getHpRate(), g.enemy.getHpRate(), scene);
    g.hud.drawStockGauges(g.aroundCubes.getStockCount(), 0, scene);
    g.hud.drawAnimaGauges(g.player.getAnimaGauge(), 0.0, scene);
    g.hud.drawScores(FirstScore, SecondScore, scene);
    g.hud.drawTime(static_cast<int>(g.playTimer.getTime() * 100.0), scene);
    g.hud.drawCombo(g.player.getCombo(), scene);
    g.hud.drawHelp(scene);
}

}  // namespace

void runPlayFrame(GameSession& game) {
    startFrame(game);
    walk(game);
    jumpAndFall(game);
    contacts(game);
    placement(game);
    actions(game);
    turretAndThrownCubes(game);
    swing(game);
    hitsOnEnemy(game);
    enemyFrame(game);
    motions(game);
    timeAndEnd(game);
    display(game);
    // A pause found here holds over a clear or a loss of this frame; the next play frame after
    // the pause finds them again.
    if (game.keyLatch.pressedP(game.keys)) game.gameState = Pause;
}
