#pragma once

#include "game/enemy_state.h"
#include "game/hit_box.h"
#include "kit/math/vector.h"
#include "kit/scene/model.h"
#include "kit/shape/block.h"
#include "kit/shape/prism.h"

class fk_World;

// The enemy's logic: a 120-unit cube body that rests, rises high at once, sways toward the
// player, dives onto the floor of cubes and, on each landing, enters one of the three one-frame
// volley states in turn. It carries 200 hit points, a disc shadow on the floor and a hit flash;
// a dive through a hole costs 100 hit points. The enemy's character is drawn by the play frame
// on this body; the body itself is drawn only as a collision-box picture.
//
// Counters count calls of the update operations, not frames. The palette materials must be set
// up before construction.
class RockKing {
public:
    // Most sweeps of one body test. Ordinary contacts end within about 40. While attacking only
    // the contact's z part is pushed, so a contact along a side axis that lies a small angle t
    // off the x axis moves the player by a sliver a pass and would take on the order of 1/t
    // passes; a push that never runs out would never end.
    static constexpr int kMostBodyPasses = 256;

    RockKing();

    // Enters the body, then the shadow.
    void addToScene(fk_World* scene);

    // --- queries ---
    fk_Vector getPosition() const { return bodyModel.getPosition(); }   // the body's centre
    fk_Vector getDirection() const { return bodyModel.getDirection(); }
    HitBox getHitBox() const { return bodyBox; }
    int getState() const { return state; }
    bool isAlive() const { return alive; }
    bool isAttacking() const { return attacking; }
    double getHpRate() const { return hp / maxHp; }
    double getHp() const { return hp; }
    bool isFlashing() const { return flashing; }
    bool isFacingEnabled() const { return facingEnabled; }
    bool isLanded() const { return landed; }
    int getVolleyTurn() const { return volleyTurn; }
    fk_Vector getStep() const { return step; }
    const fk_Model& getBodyModel() const { return bodyModel; }
    const fk_Model& getShadowModel() const { return shadowModel; }

    // --- hit points and flash ---
    // Takes the amount off the hit points (never below 0) and starts a flash; a running flash
    // goes on unchanged.
    void damage(double amount);
    // One step of the flash: the body alternates purple and dark red every second call and
    // ends purple.
    void updateHitFlash();
    void updateAlive() { alive = hp > 0.0; }

    // --- movement ---
    // Turns the body level so that its own +z axis points at the target (its direction away
    // from it), while facing is enabled.
    void faceTarget(const fk_Vector& target);
    // One step of the state machine; reads the landing flag set by this frame's floor tests.
    void updateState();
    // One frame of movement: the state's step along the body's own axes, and a lift of 0.1
    // while it stands on a present cube.
    void updateMotion();
    // The shadow at the body's x and z, on the floor.
    void updateShadow();
    void clearLanded() { landed = false; }

    // --- contacts ---
    // Pushes the player's step out of the body: the player's box is swept along the step again
    // and again, each contact pushing the step against it (only along z, and by 1.5 times,
    // while attacking), until a pass pushes nothing or kMostBodyPasses passes have run. A cut
    // run leaves the step, the answer and the facing as its last pass left them. True on any
    // contact; a contact stops the body from turning this frame.
    bool bodyHitTest(HitBox* playerBox, fk_Vector* playerStep);
    // Sets the landing flag when the body touches a present cube; the first touching cube of
    // the frame decides, later calls do nothing.
    void floorHitTest(HitBox* cubeBox, int present, fk_Vector* move);

    // --- display and restart ---
    // Draws the body block (points, lines and faces) while alive and the box display is on.
    void updateDrawFlags();
    void toggleBoxDisplay() { boxDisplay = boxDisplay == 0 ? 1 : 0; }
    // Back to the start place, full hit points, resting, counters and volley turn at 0, flash
    // stopped (its material stays). Orientation, step, facing, attack, landing flag and box
    // display are kept.
    void reset();

private:
    fk_Block bodyBlock;
    fk_Model bodyModel;
    HitBox bodyBox;
    fk_Vector step;   // applied along the body's own axes every frame
    fk_Prism shadowPrism;
    fk_Model shadowModel;
    double maxHp = 200.0;
    double hp = 200.0;
    bool alive = true;
    bool flashing = false;
    int flashCounter = 0;
    int stateCounter = 0;   // frames in Rest, Sway and Wait
    int volleyTurn = 0;     // 0, 1 or 2: the volley state of the next landing
    int motionCounter = 0;
    bool facingEnabled = true;
    bool attacking = false;   // touching the body hurts the player
    bool landed = false;      // touched a present floor cube this frame
    int state = EnemyState::Rest;
    int boxDisplay = 1;
};
