/*
 * Runs one frame of play as a fixed chain of stages over the game objects; each stage is a local
 * function that hands the objects it needs to a public helper. The player's motion request lives
 * in the session and is rewritten stage by stage, with later stages overriding earlier ones:
 * walking, landing, jump, knock-back, lifting, throwing and swinging, then the jump phase just
 * before it is played. Contacts trim the player's step before placement applies it. The enemy
 * moves only after the player's hits, so placement and hits use the enemy as the previous frame
 * left it. The display is rebuilt at the end from the frame's figures.
 */
#include "game/play_frame.h"

#include "characters/character_model.h"
#include "game/anima_turret.h"
#include "game/around_cubes.h"
#include "game/field.h"
#include "game/game_camera.h"
#include "game/game_objects.h"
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

constexpr int kContactDamage = 1;   // a body contact, a bar or a fall
// A summon needs the anima gauge at or above this mark.
constexpr double kFullAnimaGauge = 1.0;
// The game keeps no score: the display's two counters show fixed figures, the first filling
// all eight places.
constexpr int kFirstScore = 12345678, kSecondScore = 0;

}   // namespace

// --- toggles, walking and the player's own motion ---

void startPlayerStep(Player& player, const fk_Vector& cameraView) {
    // The camera's view direction is handed over, and the step cleared, before walking and jumping
    // build this frame's step.
    player.setCameraVector(cameraView);
    player.clearStep();
}

int walkPlayer(Player& player, const HeldArrows& held, int request) {
    // Walking needs a controllable player with attack state 0; facing is updated either way.
    if (player.isControllable() && player.getAttackState() == 0) {
        struct Walk {
            bool HeldArrows::*arrow;
            int direction, motion;
        };
        // Every held arrow moves the player, in the table's order, and each also asks for its
        // walk. With down and up both held, the request ends as WalkFront, unless a kept motion
        // holds it.
        static constexpr Walk walks[] = {
            {&HeldArrows::down, WalkDirection::Back, PlayerMotion::WalkBack},
            {&HeldArrows::left, WalkDirection::Left, PlayerMotion::WalkLeft},
            {&HeldArrows::right, WalkDirection::Right, PlayerMotion::WalkRight},
            {&HeldArrows::up, WalkDirection::Forward, PlayerMotion::WalkFront},
        };
        for (const Walk& w : walks) {
            if (!(held.*w.arrow)) continue;
            player.move(w.direction);
            request = walkingRequest(request, w.motion);
        }
    }
    player.updateFacing();
    return request;
}

// C is tested only for a controllable player on the ground. Since the latch learns of a release
// only when it is tested, a C held through a landing does not jump again.
bool jumpKeyTested(const Player& player) { return !player.isAirborne() && player.isControllable(); }

// When counting the hover answers true, the press cancels the hover instead of jumping, and false
// tells the caller to play no sound and keep the request.
bool jumpOrEndHover(Player& player) {
    if (player.updateHover(Player::kCountHover)) {
        player.updateHover(Player::kCancelHover);
        return false;
    }
    player.jump(Player::kPlainJump);
    return true;
}

void gatherPlayerStep(Player& player) {
    // Gravity is skipped while counting the hover answers true, and the lunge runs only during an
    // attack; both come before applyVelocity and the recoil update.
    if (!player.updateHover(Player::kCountHover)) player.applyGravity();
    if (player.getAttackState() != 0) player.lungeForward();
    player.applyVelocity();
    player.updateRecoil();
}

namespace {

// The toggles, and the player's motion request as the frame finds it.
void startFrame(GameObjects& g) {
    // D toggles both hit box displays together; Q toggles the camera view.
    if (g.keyLatch.pressedD(g.keys)) {
        g.player.toggleBoxDisplay();
        g.enemy.toggleBoxDisplay();
    }
    if (g.keyLatch.pressedQ(g.keys)) g.camera.toggleView();
    startPlayerStep(g.player, g.camera.getViewDirection());
    g.session.playerMotionRequest = startOfFrameRequest(g.session.playerMotionRequest);
}

void walk(GameObjects& g) {
    HeldArrows held;
    // The arrows are read as held, not latched, so walking goes on in every frame a key stays
    // down.
    held.down = g.keys.isSpecialKeyDown(FK_DOWN, false);
    held.left = g.keys.isSpecialKeyDown(FK_LEFT, false);
    held.right = g.keys.isSpecialKeyDown(FK_RIGHT, false);
    held.up = g.keys.isSpecialKeyDown(FK_UP, false);
    g.session.playerMotionRequest = walkPlayer(g.player, held, g.session.playerMotionRequest);
}

void jumpAndFall(GameObjects& g) {
    // The && order leaves the C latch untested off the ground, and a hover cancel neither sounds
    // nor sets the jump rise.
    if (jumpKeyTested(g.player) && g.keyLatch.pressedC(g.keys) && jumpOrEndHover(g.player)) {
        g.sounds.playJump();
        g.session.playerMotionRequest = PlayerMotion::JumpRise;
    }
    gatherPlayerStep(g.player);
}

}   // namespace

// --- contacts on the player's step, before it is applied ---

bool landPlayer(Player& player, Field& field) {
    HitBox onFloor = player.getHitBox();
    // The floor test gets a copy of the hit box and the step by pointer; land is called only on a
    // hit.
    if (!field.landingHitTest(&onFloor, player.getStepPtr())) return false;
    player.land();
    return true;
}

StepContacts meetStepContacts(Player& player, Field& field, RockKing& enemy, WallVolley& volley) {
    StepContacts met;
    met.landed = landPlayer(player, field);
    // Each contact is tested only while updateKnockBack answers false, and it is asked afresh
    // before each test rather than once.
    if (!player.updateKnockBack()) {
        HitBox onBody = player.getHitBox();
        // The body test runs whether or not the enemy attacks, but a touch hurts only during an
        // attack.
        if (enemy.bodyHitTest(&onBody, player.getStepPtr()) && enemy.isAttacking()) {
            player.damage(kContactDamage);
            met.hurt = true;
        }
    }
    if (!player.updateKnockBack()) {
        HitBox onBars = player.getHitBox();
        if (volley.volleyHitTest(&onBars, player.getStepPtr())) {
            player.damage(kContactDamage);
            met.hurt = true;
        }
    }
    // This last answer tells the caller to play the knock-back motion.
    met.knockedBack = player.updateKnockBack();
    return met;
}

namespace {

void contacts(GameObjects& g) {
    const StepContacts met = meetStepContacts(g.player, g.field, g.enemy, g.volley);
    // Knock-back is applied last, so it overrides a landing request in the same frame. Only one
    // damage sound plays, even when both the body and the bars hurt.
    if (met.landed) g.session.playerMotionRequest = landingRequest(g.session.playerMotionRequest);
    if (met.hurt) g.sounds.playDamage();
    if (met.knockedBack) g.session.playerMotionRequest = PlayerMotion::KnockBack;
}

}   // namespace

// --- placement ---

void applyPlayerStep(Player& player, const fk_Vector& enemyPosition) {
    // The step, as the contacts left it, is applied before the shadow, the facing and the fall
    // check; a fall costs kContactDamage.
    player.applyStep();
    player.updateShadow();
    player.faceTarget(enemyPosition);
    if (player.checkFall()) player.damage(kContactDamage);
}

void circlePlayer(AroundCubes& cubes, const fk_Vector& playerPosition) {
    cubes.followPlayer(playerPosition);
    cubes.turnRing();
}

void followPlayerWithCamera(GameCamera& camera, const fk_Vector& playerPosition, const fk_Vector& playerDirection,
                            const fk_Vector& enemyPosition) {
    camera.followPlayer(playerPosition, playerDirection, enemyPosition);
    camera.lookAtTarget(enemyPosition);
}

namespace {

void placement(GameObjects& g) {
    // The enemy has not moved yet this frame, so the volley and the camera follow its previous
    // position.
    g.volley.followEnemy(g.enemy.getPosition());
    applyPlayerStep(g.player, g.enemy.getPosition());
    // The character follows its object only after the step is applied.
    placePlayerCharacter(g.playerCharacter, g.player.getPosition(), g.player.getDirection());
    circlePlayer(g.aroundCubes, g.player.getPosition());
    followPlayerWithCamera(g.camera, g.player.getPosition(), g.player.getDirection(), g.enemy.getPosition());
}

}   // namespace

// --- lifting, throwing, summoning ---

void liftCube(AroundCubes& cubes, Field& field, Player& player, fk_World* scene) {
    cubes.addStock();
    field.takeCubeUnderPlayer(scene);
    player.jump(Player::kLiftJump);
}

void summonTurret(AnimaTurret& turret, AroundCubes& cubes, Player& player) {
    turret.summon(player.getPosition(), cubes.getStockCount());
    cubes.clearStock();
    player.clearAnimaGauge();
}

namespace {

void actions(GameObjects& g) {
    // The V latch is tested only for a controllable player, and a lift also needs a free stock
    // slot and a cube under the player.
    if (g.player.isControllable() && g.keyLatch.pressedV(g.keys) &&
        g.aroundCubes.getStockCount() < AroundCubes::kSlots && g.field.isCubePresent(Field::kCubeUnderPlayer)) {
        liftCube(g.aroundCubes, g.field, g.player, &g.scene);
        g.sounds.playGet();
        g.session.playerMotionRequest = PlayerMotion::JumpRise;
    }
    // Throwing is tested whatever the player's control, and the throw motion restarts at once,
    // even in the middle of a throw.
    if (g.keyLatch.pressedX(g.keys) && g.aroundCubes.getStockCount() >= 1) {
        g.aroundCubes.throwCube(g.enemy.getPosition());
        g.player.startRecoil();
        g.sounds.playGun();
        g.session.playerMotionRequest = PlayerMotion::Throw;
        restartThrowMotion(g.playerCharacter);
    }
    // Space is held, not latched. The turret gets the stock count before it is cleared, and the
    // summon empties both the gauge and the stock, so holding Space summons again only after both
    // are refilled.
    if (g.keyLatch.holdingSpace(g.keys) && g.player.getAnimaGauge() >= kFullAnimaGauge &&
        g.aroundCubes.getStockCount() >= 1)
        summonTurret(g.turret, g.aroundCubes, g.player);
}

}   // namespace

// --- the turret and the thrown cubes ---

void flyTurret(AnimaTurret& turret, const fk_Vector& target, fk_World* scene) {
    turret.countFrames();
    // The turret fires at the enemy's position before the shot moves and expires by range; the
    // scene is synced last.
    turret.fire(target);
    turret.updateShot();
    turret.expireShot(AnimaTurret::kExpireByRange);
    turret.syncBodyInScene(scene);
    turret.syncShotInScene(scene);
}

void flyThrownCubes(AroundCubes& cubes) {
    cubes.updateThrown();
    cubes.recallCubes();
}

namespace {

void turretAndThrownCubes(GameObjects& g) {
    flyTurret(g.turret, g.enemy.getPosition(), &g.scene);
    flyThrownCubes(g.aroundCubes);
}

}   // namespace

// --- the swing ---

void advanceSwing(Player& player) {
    // The holder is aligned only while no attack runs, so a running swing keeps its direction.
    if (player.getAttackState() == 0) player.alignAttackHolder(player.getDirection());
    player.updateAttack();
}

namespace {

void swing(GameObjects& g) {
    advanceSwing(g.player);
    // The first play frame, at no play time yet, leaves Z untested: the Z that started the
    // game on the title is still held then.
    if (g.playTimer.getHundredths() >= 1 && g.keyLatch.pressedZ(g.keys)) {
        // With no cube stocked, Z only plays the empty swing motion and starts no attack.
        if (g.aroundCubes.getStockCount() >= 1) {
            g.player.startAttack();
            g.session.playerMotionRequest = PlayerMotion::Swing;
        } else {
            g.session.playerMotionRequest = PlayerMotion::EmptySwing;
        }
    }
    g.player.fillAnimaGauge();
}

}   // namespace

// --- hits on the enemy ---

CubeHits hitWithThrownCubes(AroundCubes& cubes, const HitBox& enemyBox, double comboRate) {
    CubeHits hits;
    for (int slot = 0; slot < AroundCubes::kSlots; ++slot) {
        // Each slot tests its own copy of the enemy box and each hit stores one damage, so count
        // never exceeds kSlots.
        HitBox target = enemyBox;
        if (cubes.cubeHitTest(slot, &target, cubes.getZeroStep()))
            hits.damage[hits.count++] = cubes.takeHitDamage(comboRate);
    }
    return hits;
}

BladeHit strikeWithBlade(Player& player, const HitBox& enemyBox, fk_Vector* zeroMove) {
    player.updateCombo();
    BladeHit hit;
    HitBox target = enemyBox;
    if (player.attackHitTest(&target, zeroMove)) {
        hit.landed = true;
        hit.damage = player.takeHitDamage();
    }
    return hit;
}

namespace {

// Cubes and the shot use the combo rate of the previous frame's count; the blade applies this
// frame's rate itself and keeps its own combo.
void hitsOnEnemy(GameObjects& g) {
    const CubeHits cubeHits = hitWithThrownCubes(g.aroundCubes, g.enemy.getHitBox(), g.player.getComboRate());
    // Each cube hit and a shot hit add one combo; a blade hit adds none here and plays the slash
    // sound.
    for (int i = 0; i < cubeHits.count; ++i) {
        g.enemy.damage(cubeHits.damage[i]);
        g.player.addCombo();
    }
    HitBox shotTarget = g.enemy.getHitBox();
    if (g.turret.shotHitTest(&shotTarget, g.turret.getZeroStep())) {
        g.enemy.damage(g.turret.takeHitDamage(g.player.getComboRate()));
        g.player.addCombo();
    }
    const BladeHit blade = strikeWithBlade(g.player, g.enemy.getHitBox(), g.aroundCubes.getZeroStep());
    if (blade.landed) {
        g.enemy.damage(blade.damage);
        g.sounds.playSlash();
    }
}

}   // namespace

// --- the enemy ---

void startEnemyFrame(RockKing& enemy) {
    enemy.updateAlive();
    enemy.updateHitFlash();
}

void landEnemyOnFloor(RockKing& enemy, Field& field) {
    for (int i = 0; i < Field::kCubeCount; ++i) {
        HitBox cube = field.cubeBoxes[i];
        // Every field cube is tested against a copy of its box, with its presence passed along.
        enemy.floorHitTest(&cube, field.isCubePresent(i), &field.zeroStep);
    }
}

void moveEnemy(RockKing& enemy, const fk_Vector& playerPosition) {
    enemy.updateState();
    enemy.updateMotion();
    enemy.updateShadow();
    // The landed mark is cleared only after this frame's state, motion and shadow updates.
    enemy.clearLanded();
    enemy.faceTarget(playerPosition);
}

void flyBars(WallVolley& volley, const RockKing& enemy) {
    if (!enemy.isAlive()) return;
    volley.fireVolley(enemy.getState());
    volley.updateFlight();
}

namespace {

void enemyFrame(GameObjects& g) {
    startEnemyFrame(g.enemy);
    // The volley learns whether the enemy lives before the enemy moves.
    g.volley.setEnemyAlive(g.enemy.isAlive());
    landEnemyOnFloor(g.enemy, g.field);
    moveEnemy(g.enemy, g.player.getPosition());
    flyBars(g.volley, g.enemy);
    placeEnemyCharacter(g.enemyCharacter, g.enemy.getPosition(), g.enemy.getDirection());
}

}   // namespace

// --- motions, play time and the end of play ---

namespace {

void motions(GameObjects& g) {
    GameSession& s = g.session;
    s.enemyMotionRequest = enemyRequestFromState(s.enemyMotionRequest, g.enemy.getState());
    // The jump phase reads the step as the contacts and the floor left it, and the request is
    // played only after that.
    s.playerMotionRequest = jumpPhaseRequest(s.playerMotionRequest, g.player.getStep().y);
    playPlayerMotion(g.playerCharacter, s.playerMotionRequest);
    playEnemyMotion(g.enemyCharacter, s.enemyMotionRequest);
}

// The stage is cleared when the enemy falls, the game lost when the player does; both in one
// frame end in game over.
void timeAndEnd(GameObjects& g) {
    if (g.keyLatch.pressedH(g.keys)) g.hud.toggleHelp();
    // Play time grows only while the enemy lives, so the clear time stops once the enemy is found
    // dead.
    if (g.enemy.isAlive()) g.playTimer.addTime(PlayTimer::kFrameStep);
    g.enemy.updateAlive();
    if (!g.enemy.isAlive()) g.session.gameState = GameState::StageClear;
    g.player.updateAlive();
    if (!g.player.isAlive()) g.session.gameState = GameState::GameOver;
}

}   // namespace

// --- draw flags and the display ---

void updateCubeDrawFlags(AroundCubes& cubes) {
    cubes.updateStockDrawFlags();
    cubes.updateThrownDrawFlags();
}

void showCubePictures(AroundCubes& cubes, fk_World* scene) {
    cubes.syncPicturesInScene(scene);
    cubes.placePictures();
}

void drawPlayScreen(Hud& hud, const PlayScreenFigures& shown, fk_World* scene) {
    // The whole display is removed and entered again each frame. The enemy's stock and anima are
    // always drawn empty, and the second score is always drawn as its fixed figure.
    hud.removeFromScene(scene);
    hud.drawIcons(scene);
    hud.drawHpGauges(shown.playerHpRate, shown.enemyHpRate, scene);
    hud.drawStockGauges(shown.stock, 0, scene);
    hud.drawAnimaGauges(shown.anima, 0.0, scene);
    hud.drawScores(shown.firstScore, kSecondScore, scene);
    hud.drawTime(shown.hundredths, scene);
    hud.drawCombo(shown.combo, scene);
    hud.drawHelp(scene);
}

namespace {

void display(GameObjects& g) {
    updateCubeDrawFlags(g.aroundCubes);
    // All draw flags are set before the cube pictures are synced into the scene.
    g.field.updateDrawFlags();
    g.enemy.updateDrawFlags();
    g.volley.updateDrawFlags();
    g.player.updateDrawFlags();
    showCubePictures(g.aroundCubes, &g.scene);

    PlayScreenFigures shown;
    shown.playerHpRate = g.player.getHpRate();
    shown.enemyHpRate = g.enemy.getHpRate();
    shown.stock = g.aroundCubes.getStockCount();
    shown.anima = g.player.getAnimaGauge();
    shown.firstScore = kFirstScore;
    shown.hundredths = g.playTimer.getHundredths();
    shown.combo = g.player.getCombo();
    drawPlayScreen(g.hud, shown, &g.scene);
}

}   // namespace

void runPlayFrame(GameObjects& game) {
    // Each stage reads what the earlier ones left in the objects and the session, so this order
    // carries meaning.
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
    if (game.keyLatch.pressedP(game.keys)) game.session.gameState = GameState::Pause;
}
