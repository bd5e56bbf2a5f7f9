#pragma once

#include "game/hit_box.h"
#include "kit/math/matrix.h"
#include "kit/math/vector.h"
#include "kit/scene/model.h"
#include "kit/shape/block.h"
#include "kit/shape/prism.h"

class fk_World;

// The directions move takes, laid out as on a numeric keypad, relative to the camera's view.
namespace WalkDirection {
constexpr int Back = 2;
constexpr int Left = 4;
constexpr int Right = 6;
constexpr int Forward = 8;
}   // namespace WalkDirection

// The player: an upright 10 x 45 x 10 body that stands for the player in the scene and in every
// contact test, moved frame by frame by a step that the frame's operations build up, the floor,
// the enemy and the bars cut or push, and applyStep finally applies. The body's direction is the
// player's direction; between walks it points horizontally from the enemy toward the player.
//
// Walking goes along the camera's view with its height dropped (cameraVector); being on the
// ground or in the air is only whether velocity.y is zero. Counters count calls of their update
// operation, not frames.
//
// The fighting side (player_attack.cpp): a holder that moves with the body carries the blade;
// up to three swings turn the holder, each landing at most one hit; hits build the combo and its
// damage rate; the anima gauge fills by 0.01 on every sixth call.
//
// The player draws only its body block (while the box display is on), the blade (during swings)
// and its shadow; the visible character is placed by the play frame.
class Player {
public:
    // jump's flag: a lift's hop leaves the player counted as on the ground.
    static constexpr bool kLiftJump = true, kPlainJump = false;
    // updateHover's flag: count the hover on, or end it at once.
    static constexpr bool kCancelHover = true, kCountHover = false;

    // Builds and places the models; the materials are copied from the palette as it stands, so
    // the palette is set up first.
    Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Lists the body, the blade and the shadow, in this order; repeating it is harmless.
    void addToScene(fk_World* scene);

    // --- queries ---
    fk_Vector getPosition() const { return bodyModel.getPosition(); }
    fk_Vector getDirection() const { return bodyModel.getDirection(); }
    // A copy following the same body model.
    HitBox getHitBox() const { return bodyBox; }
    // The step that the floor, the enemy and the bars cut or push in place.
    fk_Vector* getStepPtr() { return &step; }
    fk_Vector getStep() const { return step; }
    bool isAirborne() const { return airborne; }
    bool isControllable() const { return controllable; }
    bool isAlive() const { return alive; }
    // Not clamped: below 0 after more damage than hit points.
    double getHpRate() const { return hp / maxHp; }

    // --- movement ---
    // cameraVector = v with its height dropped, normalised; false (and left unnormalised, nearly
    // zero) for a vertical view.
    bool setCameraVector(fk_Vector v);
    void clearStep() { step.init(); }
    // A WalkDirection relative to cameraVector: a walking step on the ground, a fifth of it added
    // to the velocity in the air; any other value does nothing.
    void move(int direction);
    // Makes the step unit length (a zero step stays zero) and takes it as this frame's facing.
    void updateFacing();
    // Vertical speed 4 and this step's horizontal part as the horizontal speed; a jump that is
    // not a lift (kPlainJump) marks the player airborne.
    void jump(bool lift);
    // Gravity, then the horizontal speed clamped to 1 when above it, else damped by 0.9.
    void applyGravity();
    // Adds the velocity to the step (its horizontal part twice on the ground) and limits the
    // fall to 3 per frame.
    void applyVelocity();
    // Moves the body and the holder by the step, its horizontal part scaled by 1.5, and turns the
    // body to the facing (kept when the facing is zero).
    void applyStep();
    void land();

    // The hang after a throw: while it runs, a falling speed is slowed and the step takes twice
    // the velocity; it lasts 22 calls the first time, 21 afterwards.
    void startRecoil() { recoiling = true; }
    void updateRecoil();

    // Takes hit points, stops the player and starts (or continues) the knock-back.
    void damage(int amount);
    // While knocked back: pushes the step back toward the camera on counts 0 to 40, gives control
    // back from 41, ends on the call at 61 (answering false then); the body blinks dark red.
    // Answers whether the knock-back still runs.
    bool updateKnockBack();

    // Lifts body and holder by 280 once the body is below -200 and starts the hover; answers
    // whether it did.
    bool checkFall();
    // Counts the hover, which ends after 240 counted calls; kCancelHover ends it at once
    // (answering false). Answers whether the player still hovers.
    bool updateHover(bool cancel);

    // Turns the body level toward the target and then half round, so that it faces away from
    // it. A target straight above or below leaves only the half turn.
    void faceTarget(fk_Vector target);
    // The shadow on the floor's top plane under the body.
    void updateShadow();
    void updateAlive() { alive = hp > 0.0; }
    // Body block shown while the box display is on, blade while swinging, neither once dead.
    void updateDrawFlags();
    void toggleBoxDisplay() { boxDisplay = boxDisplay == 0.0 ? 1.0 : 0.0; }

    // Start placement and state for a new game. Keeps step, velocity, cameraVector, facing, the
    // gauge, comboRate, the box display, the models' directions and the body's material.
    void reset();

    // --- attacks, combo and anima gauge ---
    int getAttackState() const { return attackState; }
    // Turns the holder to face away from direction (toward the enemy, given the body's
    // direction).
    void alignAttackHolder(fk_Vector direction);
    // Starts the first swing, or asks for the next one once the current swing 1 or 2 has begun
    // counting; ignored during the finishing swing.
    void startAttack();
    // Advances the swing by one call: swings 1 and 2 turn on counts 0 to 20 and rest disarmed
    // to 30, the finisher turns on every call; the call after count 30 ends or chains the swing.
    void updateAttack();
    // This frame's forward drift of a swing; it also stops any fall.
    void lungeForward();
    // Whether the armed blade, swept along move, touches enemyBox; a hit disarms the swing and
    // raises the combo (kept alive for 60 frames).
    bool attackHitTest(HitBox* enemyBox, fk_Vector* move);
    // attackPower x comboRate; the power is used up.
    double takeHitDamage();
    // Raises the combo after a cube or shot hit (kept alive for 120 frames).
    void addCombo();
    // Counts the combo down, lets it lapse, and sets comboRate: 1 + 0.1 x combo from a combo of 2.
    void updateCombo();
    int getCombo() const { return combo; }
    double getComboRate() const { return comboRate; }
    void fillAnimaGauge();
    void clearAnimaGauge() {
        animaGauge = 0.0;
        animaCount = 0;
    }
    // Full at 1.0 or more (the hundredth step lands a hair above 1).
    double getAnimaGauge() const { return animaGauge; }

    // --- readings of the state, for the display and for checks ---
    fk_Vector getVelocity() const { return velocity; }
    fk_Vector getCameraVector() const { return cameraVector; }
    fk_Vector getFacing() const { return facing; }
    double getHp() const { return hp; }
    bool isRecoiling() const { return recoiling; }
    int getRecoilCount() const { return recoilCount; }
    bool isKnockedBack() const { return knockedBack; }
    int getKnockBackCount() const { return knockBackCount; }
    bool isHovering() const { return hovering; }
    int getHoverCount() const { return hoverCount; }
    int getAttackCount() const { return attackCount; }
    int getAttackPower() const { return attackPower; }
    bool isHitArmed() const { return hitArmed; }
    bool isNextSwingRequested() const { return nextSwingRequested; }
    int getComboTimer() const { return comboTimer; }
    int getAnimaCount() const { return animaCount; }
    double getBoxDisplay() const { return boxDisplay; }
    const fk_Model& getBodyModel() const { return bodyModel; }
    const fk_Model& getAttackHolder() const { return attackHolder; }
    const fk_Model& getBladeModel() const { return bladeModel; }
    const fk_Model& getShadowModel() const { return shadowModel; }
    HitBox getBladeBox() const { return bladeBox; }

private:
    fk_Block bodyBlock;
    fk_Model bodyModel;
    HitBox bodyBox;
    fk_Vector step;
    fk_Vector velocity;
    fk_Vector cameraVector;
    fk_Vector facing;
    fk_OrthoMatrix quarterTurn;   // a quarter turn about y: cameraVector to its left
    fk_Model attackHolder;
    fk_Block bladeBlock;
    fk_Model bladeModel;
    HitBox bladeBox;
    fk_Prism shadowPrism;
    fk_Model shadowModel;
    bool airborne = false;
    bool recoiling = false;
    int recoilCount = 0;
    bool hovering = false;
    bool knockedBack = false;
    bool controllable = true;
    int knockBackCount = 0;
    double maxHp = 5.0;
    double hp = 5.0;
    int animaCount = 0;
    double animaGauge = 0.0;
    bool alive = true;
    bool nextSwingRequested = false;
    int attackState = 0;
    int attackCount = 0;
    bool hitArmed = false;
    int hoverCount = 0;
    int combo = 0;
    int comboTimer = 0;
    double comboRate = 1.0;
    int attackPower = 0;
    double boxDisplay = 1.0;
};
