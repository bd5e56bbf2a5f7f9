#pragma once

#include "game/hit_box.h"
#include "kit/math/vector.h"
#include "kit/scene/model.h"
#include "kit/shape/block.h"

class fk_World;

// The player's summoned ally: a pillar beside the player with its shot, a small cube, floating
// at its side. Once summoned, the turret counts frames; each time the count reaches its interval
// the shot is aimed (again) at the target from wherever it is and flies 3 a frame. A hit on the
// enemy, waiting or flying, or a flight past 400 units ends the turret. One stands at a time;
// the level (the cubes spent, 1 to 6) sets the interval and the damage. It is never reset: its
// two models are brought into line with the scene every play frame.
class AnimaTurret {
public:
    static constexpr int kLevels = 6;
    static constexpr int kShotStep = 3;
    static constexpr int kShotRange = 400;
    // Level 1, and the damage after every hit has been paid.
    static constexpr int kBaseDamage = 2;
    static constexpr int kBaseInterval = 60;

    AnimaTurret();
    AnimaTurret(const AnimaTurret&) = delete;
    AnimaTurret& operator=(const AnimaTurret&) = delete;

    // Unless a turret stands: the pillar's centre at (-10, -10, 0) from the position, the shot
    // 15 right of and 30 above it along its own axes, the count restarted, and for a level of 1
    // to 6 that level's damage and interval (any other level keeps the ones it had).
    void summon(const fk_Vector& position, int level);

    // --- every play frame ---
    // One frame more while a turret stands.
    void countFrames();
    // When the count has reached the interval: restarts it, aims the shot at the target
    // (global; a target at the shot's own place keeps the aim) and sets it flying.
    void fire(const fk_Vector& target);
    // A flying shot 3 along its heading.
    void updateShot();
    // Ends the turret when forced or when the shot has flown more than 400.
    void expireShot(bool force);
    // The pillar listed in the scene while a turret stands, out of it otherwise.
    void syncBodyInScene(fk_World* scene);
    // The shot listed in the scene while it is shown, out of it otherwise.
    void syncShotInScene(fk_World* scene);
    // The shown shot against the enemy's box moved by move (the zero step makes it a plain
    // overlap test). On a hit the shot turns red and the turret ends: true. The shot is grey
    // from the first test on whenever it is not red from a hit in the same frame.
    bool shotHitTest(HitBox* enemyBox, fk_Vector* move);
    // The damage times the rate, not rounded; the damage is the base 2 again afterwards.
    double takeHitDamage(double rate);

    // --- queries ---
    fk_Vector* getZeroStep() { return &zeroStep; }
    bool isActive() const { return active; }
    int getInterval() const { return interval; }
    int getFrameCounter() const { return frameCounter; }
    int getShotDistance() const { return shotDistance; }
    bool isShotShown() const { return shotShown; }
    bool isShotFlying() const { return shotFlying; }
    int getShotDamage() const { return shotDamage; }
    const fk_Model& getBodyModel() const { return bodyModel; }
    const fk_Model& getShotModel() const { return shotModel; }

private:
    // Destroyed in reverse: the box before the shot, each model before its block.
    fk_Block bodyBlock;
    fk_Model bodyModel;   // never turned: its own axes are the global ones
    fk_Block shotBlock;
    fk_Model shotModel;
    HitBox shotBox;
    bool active;
    int interval;
    int frameCounter;
    int shotDistance;
    bool shotShown;
    bool shotFlying;
    int shotDamage;
    fk_Vector zeroStep;
};
