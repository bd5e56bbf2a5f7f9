// The anima turret: summoning with a level, the count to each firing, the shot's flight, hit
// and damage, the models' place in the scene, and a summon while one stands.
#include "game/anima_turret.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "game/around_cubes.h"
#include "game/play_frame.h"
#include "game/player.h"
#include "game/user_message.h"
#include "kit/scene/material.h"
#include "kit/scene/world.h"
#include "tests/kit/math_expect.h"
#include "tests/tools/data_folder.h"

namespace {

// A kit model with a box, standing in for the enemy's body.
struct Target {
    fk_Model model;
    HitBox box;
    Target(const fk_Vector& at, double size) {
        model.glPlaceAt(at);
        box.setSize(size, size, size);
        box.setModel(&model);
    }
};

// Compares pointers, so it finds this exact model object in the scene's list and not merely one
// with equal contents.
bool listed(const fk_World& scene, const fk_Model* model) {
    const std::vector<fk_Model*>& models = scene.getModels();
    return std::find(models.begin(), models.end(), model) != models.end();
}

// All four channels must match exactly, with no tolerance, because the models are expected to
// carry colours copied straight from palette materials.
bool sameColour(const fk_Color& a, const fk_Color& b) {
    for (int k = 0; k < 4; ++k)
        if (a.col[k] != b.col[k]) return false;
    return true;
}

// Only the diffuse and ambient colours are compared. A model matches a palette material even if
// other material properties differ.
bool sameColour(const fk_Model& model, const fk_Material& material) {
    return sameColour(model.getMaterial()->getDiffuse(), material.getDiffuse()) &&
           sameColour(model.getMaterial()->getAmbient(), material.getAmbient());
}

// Every summon in these tests uses this position unless it adds an offset. The pillar and the
// waiting shot are checked relative to it.
const fk_Vector summonedAt(100.0, 0.0, 50.0);
// Where the shot waits beside a pillar summoned at summonedAt, before any aim.
const fk_Vector shotWaits = summonedAt + fk_Vector(5.0, 20.0, 0.0);

// The palette set up, as start-up does before the turret is built.
struct Palette {
    // Setting up the palette in a constructor lets a fixture member do it before any later member
    // is built.
    Palette() { fk_SetupMaterialPalette(); }
};

// The turret's runs of one play frame, in the frame's order: its flight, then the shot's test
// on a copy of the enemy's box with the turret's zero move. True when the shot hit.
bool turretFrame(AnimaTurret& turret, Target& enemy, fk_World& scene) {
    // The enemy's position is read at call time, so a target moved between frames is aimed at
    // where it stands now.
    flyTurret(turret, enemy.model.getPosition(), &scene);
    // The copy keeps the enemy's own box unchanged from frame to frame, whatever the hit test does
    // to the box it is handed.
    HitBox enemyBox = enemy.box;
    return turret.shotHitTest(&enemyBox, turret.getZeroStep());
}

// Each test gets a freshly built palette, turret and scene. State carries over only between the
// cases of a loop inside one test.
class AnimaTurretTest : public ::testing::Test {
protected:
    bool playFrame(Target& enemy) { return turretFrame(turret, enemy, scene); }

    // Declared before the turret so that, in member initialisation order, the palette is set up
    // before AnimaTurret's constructor runs. Moving it below the turret would reverse that order.
    Palette palette;
    AnimaTurret turret;
    fk_World scene;
};

TEST_F(AnimaTurretTest, IsBuiltIdleAtLevelOne) {
    EXPECT_FALSE(turret.isActive());
    EXPECT_FALSE(turret.isShotShown());
    EXPECT_FALSE(turret.isShotFlying());
    // 60 frames between firings and a damage of 2 are the same values a level-1 summon sets in the
    // level table below.
    EXPECT_EQ(turret.getInterval(), 60);
    EXPECT_EQ(turret.getShotDamage(), 2);
    EXPECT_EQ(turret.getFrameCounter(), 0);
    EXPECT_EQ(turret.getShotDistance(), 0);
    EXPECT_TRUE(vectorsNear(*turret.getZeroStep(), {0, 0, 0}));
    const fk_Model& body = turret.getBodyModel();
    const fk_Model& shot = turret.getShotModel();
    ASSERT_NE(body.getShape(), nullptr);
    // The cast assumes the body's shape is an fk_Block. The check for null just above keeps a
    // missing shape from being dereferenced.
    const fk_Block* pillar = static_cast<const fk_Block*>(body.getShape());
    EXPECT_EQ(pillar->getSize(0), 15.0);
    EXPECT_EQ(pillar->getSize(1), 55.0);
    EXPECT_EQ(pillar->getSize(2), 15.0);
    EXPECT_TRUE(sameColour(body, paletteMaterial14));
    // The body takes palette material 14 and the shot material 23 at construction. The shot turns
    // to material 37 after its first test, and to 14 again after a hit.
    EXPECT_TRUE(sameColour(shot, paletteMaterial23));
    EXPECT_TRUE(body.getSmoothShading());
    EXPECT_TRUE(shot.getSmoothShading());
    ASSERT_NE(shot.getShape(), nullptr);
    EXPECT_EQ(static_cast<const fk_Block*>(shot.getShape())->getSize(2), 8.0);

    // Idle, a frame changes nothing but the shot's colour: grey from the first test on.
    Target enemy({0, 0, 0}, 10.0);
    // An idle turret's frame reports no hit, even with an enemy box placed at the origin.
    EXPECT_FALSE(playFrame(enemy));
    EXPECT_FALSE(listed(scene, &body));
    EXPECT_FALSE(listed(scene, &shot));
    EXPECT_EQ(turret.getFrameCounter(), 0) << "no count while idle";
    EXPECT_FALSE(turret.isShotFlying());
    EXPECT_TRUE(sameColour(shot, paletteMaterial37));
}

// One row of the level table: the level passed to summon, and the damage and interval expected
// after it.
struct LevelCase {
    int level;
    int shotDamage;
    int interval;
};

TEST_F(AnimaTurretTest, TheLevelSetsDamageAndIntervalAndAnyOtherLevelKeepsThem) {
    // The rows run in order on one turret, so a level outside 1 to 6 keeps whatever the previous
    // row left. The first row, level 0, sees the constructor's 2 and 60. Levels 9 and -1 keep
    // level 6's 30 and 210. Level 100 keeps the 5 and 90 just set by level 2.
    const LevelCase cases[] = {
        {0, 2, 60},   {7, 2, 60},   {1, 2, 60},   {2, 5, 90},    {3, 9, 120}, {4, 14, 150},
        {5, 20, 180}, {6, 30, 210}, {9, 30, 210}, {-1, 30, 210}, {2, 5, 90},  {100, 5, 90},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.level);
        // Each row ends with a forced expiry, because a summon while a turret stands changes
        // nothing; without it, every row after the first would be ignored.
        turret.summon(summonedAt, c.level);
        EXPECT_TRUE(turret.isActive()) << "a turret stands whatever the level";
        EXPECT_EQ(turret.getShotDamage(), c.shotDamage);
        EXPECT_EQ(turret.getInterval(), c.interval);
        turret.expireShot(AnimaTurret::kForceExpiry);
        EXPECT_FALSE(turret.isActive());
    }
}

TEST_F(AnimaTurretTest, ASummonPlacesThePillarAndItsWaitingShot) {
    // The enemy stands 2000 behind the summon point, too far for the waiting shot to touch it.
    Target enemy(summonedAt + fk_Vector(0.0, 0.0, -2000.0), 10.0);
    turret.summon(summonedAt, 3);
    EXPECT_TRUE(turret.isActive());
    EXPECT_TRUE(turret.isShotShown());
    EXPECT_FALSE(turret.isShotFlying());
    EXPECT_EQ(turret.getFrameCounter(), 0);
    // The pillar stands 10 left of and 10 below the summon point.
    EXPECT_TRUE(vectorsNear(turret.getBodyModel().getPosition(), summonedAt + fk_Vector(-10.0, -10.0, 0.0)));
    EXPECT_TRUE(vectorsNear(turret.getShotModel().getPosition(), shotWaits));
    // The summon alone puts nothing in the scene; the frame that follows lists both models.
    EXPECT_FALSE(playFrame(enemy));
    EXPECT_TRUE(listed(scene, &turret.getBodyModel()));
    EXPECT_TRUE(listed(scene, &turret.getShotModel()));
    // Counts occurrences, so a frame that adds the body without checking for it first would fail
    // here.
    EXPECT_EQ(std::count(scene.getModels().begin(), scene.getModels().end(), &turret.getBodyModel()), 1)
        << "listed once";
    // The summon leaves the counter at 0, and the first frame counts it up to 1.
    EXPECT_EQ(turret.getFrameCounter(), 1);
    EXPECT_TRUE(vectorsNear(turret.getShotModel().getPosition(), shotWaits)) << "the shot waits";

    // Once the turret has ended, every frame takes both models out again.
    turret.expireShot(AnimaTurret::kForceExpiry);
    // The frame after a forced expiry reports no hit and takes both models out of the scene.
    EXPECT_FALSE(playFrame(enemy));
    EXPECT_FALSE(listed(scene, &turret.getBodyModel()));
    EXPECT_FALSE(listed(scene, &turret.getShotModel()));
}

// One timeline case: the level, the interval that level sets, and how many aims after the first
// are expected.
struct TimelineCase {
    int level;
    int interval;
    int reAims;   // aims after the first, while the first shot is still flying
};

// Counting the summon's frame as frame 1: the shot is aimed and moves first in frame interval,
// flies 3 a frame, and its 134th move, past 400, ends the turret in frame interval + 133.
TEST_F(AnimaTurretTest, FiresAtItsIntervalAndExpiresPast400) {
    // For level 1, the shot first fires at frame 60 and the turret ends at frame 193. It fires
    // again at 120 and 180, giving two re-aims. For level 6, the first firing is at 210 and the
    // end at 343, before the next firing due at 420, so there are no re-aims.
    const TimelineCase cases[] = {{1, 60, 2}, {6, 210, 0}};
    for (const TimelineCase& c : cases) {
        SCOPED_TRACE(c.level);
        // The enemy walks sideways, far beyond the shot's reach, so every aim differs.
        Target enemy(summonedAt + fk_Vector(0.0, 0.0, -2000.0), 10.0);
        turret.summon(summonedAt, c.level);
        // The second case's shot waits where its last aim puts it.
        const fk_Vector waiting = turret.getShotModel().getPosition();
        const fk_Vector firstDirection = turret.getShotModel().getDirection();
        int aims = 0, firstFire = 0, lastFrame = 0;
        fk_Vector shotBefore = turret.getShotModel().getPosition();
        // The loop stops in the frame the turret ends. The bound of 400 only keeps a turret that
        // never ends from running forever.
        for (int frame = 1; frame <= 400 && turret.isActive(); ++frame) {
            // Moving the enemy 1 along x every frame makes each new aim point a different way, so
            // a change of direction can be counted as an aim.
            enemy.model.glMoveBy(1.0, 0.0, 0.0);
            const fk_Vector aimBefore = turret.getShotModel().getDirection();
            ASSERT_FALSE(playFrame(enemy));
            lastFrame = frame;
            if (turret.getShotModel().getDirection() != aimBefore) {
                ++aims;
                if (firstFire == 0) firstFire = frame;
                // The aim is measured from the shot's position at the end of the previous frame,
                // which is where the firing aims from.
                const fk_Vector toEnemy = enemy.model.getPosition() - shotBefore;
                EXPECT_TRUE(vectorsNear(turret.getShotModel().getDirection(), toEnemy / toEnemy.length(), 1e-9))
                    << "aimed at the enemy of that frame, from where the shot was";
            }
            if (turret.isActive() && firstFire > 0) {
                // The distance counts from the first firing and is not restarted by a re-aim. At
                // frame 120 for level 1 it is 3 × 61 = 183. That is why the turret still ends 133
                // frames after its first firing.
                ASSERT_EQ(turret.getShotDistance(), 3 * (frame - firstFire + 1)) << frame;
                ASSERT_TRUE(vectorsNear(turret.getShotModel().getPosition() - shotBefore,
                                        turret.getShotModel().getDirection() * 3.0, 1e-9))
                    << frame;
            } else if (turret.isActive()) {
                ASSERT_FALSE(turret.isShotFlying()) << frame;
                ASSERT_TRUE(vectorsNear(turret.getShotModel().getPosition(), waiting)) << frame;
            }
            // Before the first firing, firstFire is 0 and the expected count is frame % interval:
            // 1 at frame 1, 59 at frame 59. At the firing frame it drops to 0, and afterwards it
            // counts on modulo the interval.
            ASSERT_EQ(turret.getFrameCounter(), (frame - firstFire) % c.interval) << "counted on after each firing";
            shotBefore = turret.getShotModel().getPosition();
        }
        // At least one aim has turned the shot away from the orientation it had at the summon.
        EXPECT_NE(firstDirection, turret.getShotModel().getDirection());
        EXPECT_EQ(firstFire, c.interval);
        EXPECT_EQ(aims - 1, c.reAims);
        EXPECT_EQ(lastFrame, c.interval + 133) << "the frame of the 134th move";
        EXPECT_FALSE(turret.isActive());
        EXPECT_FALSE(turret.isShotFlying());
        EXPECT_FALSE(turret.isShotShown());
        EXPECT_EQ(turret.getShotDistance(), 0);
        EXPECT_FALSE(listed(scene, &turret.getBodyModel())) << "out of the scene in that same frame";
        EXPECT_FALSE(listed(scene, &turret.getShotModel()));
        // Expiry without a hit leaves the damage at the level's value. Only takeHitDamage, or
        // another summon with a level, changes it.
        EXPECT_EQ(turret.getShotDamage(), c.level == 1 ? 2 : 30) << "kept until paid or summoned again";
    }
}

// One hit case: the level, the combo rate passed to takeHitDamage, and the damage expected, which
// is the level's damage times the rate.
struct HitCase {
    int level;
    double comboRate;
    double damage;
};

TEST_F(AnimaTurretTest, AShotThatHitsEndsTheTurretAndDealsItsDamageOnce) {
    // Level 1 with rate 2.5 gives 2 × 2.5 = 5. Level 6 with rate 1.25 gives 30 × 1.25 = 37.5.
    const HitCase cases[] = {{1, 1.0, 2.0}, {1, 2.5, 5.0}, {6, 1.5, 45.0}, {6, 1.25, 37.5}};
    for (const HitCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << ", rate " << c.comboRate);
        // A turret of its own, whose shot waits where the default orientation puts it.
        AnimaTurret fresh;
        // The enemy stands 100 straight ahead of the waiting shot, along the default aim of -z, so
        // every aim points the same way.
        Target enemy(shotWaits + fk_Vector(0.0, 0.0, -100.0), 40.0);
        fresh.summon(summonedAt, c.level);
        const int interval = fresh.getInterval();
        // The boxes (half sizes 4 and 20) first overlap when the shot is 24 from the centre.
        const int hitFrame = interval - 1 + static_cast<int>(std::ceil((100.0 - 24.0) / 3.0));
        int frame = 0;
        bool hit = false;
        // The bound of 1000 frames only stops a shot that never hits.
        while (!hit && frame < 1000) {
            ++frame;
            hit = turretFrame(fresh, enemy, scene);
            if (!hit) {
                // Until the hit, the shot's colour stays the grey of material 37, whether it is
                // waiting or flying.
                ASSERT_TRUE(sameColour(fresh.getShotModel(), paletteMaterial37)) << frame;
            }
        }
        EXPECT_EQ(frame, hitFrame);
        EXPECT_FALSE(fresh.isActive());
        EXPECT_FALSE(fresh.isShotShown());
        EXPECT_FALSE(fresh.isShotFlying());
        EXPECT_EQ(fresh.getShotDistance(), 0);
        EXPECT_TRUE(sameColour(fresh.getShotModel(), paletteMaterial14)) << "red after the hit";
        EXPECT_TRUE(listed(scene, &fresh.getShotModel())) << "until the next frame takes it out";
        // Paying the hit returns the damage times the rate and puts the damage back to the base
        // value of 2.
        EXPECT_EQ(fresh.takeHitDamage(c.comboRate), c.damage);
        EXPECT_EQ(fresh.getShotDamage(), 2);
        // A second payment is not refused; it pays the base damage of 2 at the same rate.
        EXPECT_EQ(fresh.takeHitDamage(c.comboRate), 2 * c.comboRate) << "the base damage afterwards";

        // The frame after the hit reports nothing, takes both models out of the scene and turns
        // the shot grey again.
        EXPECT_FALSE(turretFrame(fresh, enemy, scene)) << "an ended turret hits nothing";
        EXPECT_FALSE(listed(scene, &fresh.getBodyModel()));
        EXPECT_FALSE(listed(scene, &fresh.getShotModel()));
        EXPECT_TRUE(sameColour(fresh.getShotModel(), paletteMaterial37));
    }
}

TEST_F(AnimaTurretTest, TheWaitingShotHitsAnEnemyThatTouchesIt) {
    // The enemy's box (half size 10) centred 10 below the waiting shot overlaps the shot's box
    // (half size 4) from the start.
    Target enemy(shotWaits + fk_Vector(0.0, -10.0, 0.0), 20.0);
    turret.summon(summonedAt, 6);
    EXPECT_TRUE(playFrame(enemy)) << "in the summon's frame, long before the shot is fired";
    EXPECT_FALSE(turret.isActive());
    // 30 is level 6's damage at a combo rate of 1.
    EXPECT_EQ(turret.takeHitDamage(1.0), 30.0);
}

TEST_F(AnimaTurretTest, ASummonWhileOneStandsChangesNothing) {
    Target enemy(summonedAt + fk_Vector(0.0, 0.0, -2000.0), 10.0);
    turret.summon(summonedAt, 1);
    // After 70 frames, a level-1 shot has been flying since frame 60.
    for (int frame = 0; frame < 70; ++frame) playFrame(enemy);
    ASSERT_TRUE(turret.isShotFlying());
    const fk_Vector body = turret.getBodyModel().getPosition();
    const fk_Vector shot = turret.getShotModel().getPosition();
    const int counter = turret.getFrameCounter();
    const int distance = turret.getShotDistance();
    // A different place and level; the next checks show that neither was taken.
    turret.summon(summonedAt + fk_Vector(300.0, 0.0, 300.0), 6);
    EXPECT_TRUE(turret.isActive());
    EXPECT_TRUE(vectorsNear(turret.getBodyModel().getPosition(), body));
    EXPECT_TRUE(vectorsNear(turret.getShotModel().getPosition(), shot));
    EXPECT_EQ(turret.getFrameCounter(), counter);
    EXPECT_EQ(turret.getShotDistance(), distance);
    EXPECT_EQ(turret.getInterval(), 60);
    EXPECT_EQ(turret.getShotDamage(), 2);
    EXPECT_TRUE(turret.isShotFlying());
}

TEST_F(AnimaTurretTest, ForcedExpiryEndsAStandingTurretFlyingOrNot) {
    Target enemy(summonedAt + fk_Vector(0.0, 0.0, -2000.0), 10.0);
    // Five frames leave the level-1 shot waiting; seventy leave it flying. The forced expiry must
    // end the turret either way.
    for (int frames : {5, 70}) {
        SCOPED_TRACE(frames);
        turret.summon(summonedAt, 1);
        for (int frame = 0; frame < frames; ++frame) playFrame(enemy);
        ASSERT_EQ(turret.isShotFlying(), frames > 60);
        turret.expireShot(AnimaTurret::kForceExpiry);
        EXPECT_FALSE(turret.isActive());
        EXPECT_FALSE(turret.isShotShown());
        EXPECT_FALSE(turret.isShotFlying());
        EXPECT_EQ(turret.getShotDistance(), 0);
    }
}

// Calling countFrames and fire directly, without a frame, isolates the firing rule: fire does
// nothing until the counter has reached the interval.
TEST_F(AnimaTurretTest, AimingAtTheShotsOwnPlaceKeepsTheAimButStillFires) {
    turret.summon(summonedAt, 1);
    for (int frame = 0; frame < 59; ++frame) turret.countFrames();
    turret.fire(shotWaits);
    EXPECT_FALSE(turret.isShotFlying()) << "not yet its time";
    turret.countFrames();
    // Aiming at the shot's own position gives no direction, so the shot keeps its default -z. It
    // still counts as a firing, since it starts the flight and resets the counter.
    turret.fire(shotWaits);
    EXPECT_TRUE(turret.isShotFlying());
    EXPECT_EQ(turret.getFrameCounter(), 0);
    EXPECT_TRUE(vectorsNear(turret.getShotModel().getDirection(), {0, 0, -1}));
}

TEST_F(AnimaTurretTest, TheNextSummonPlacesTheShotAlongItsLastAim) {
    // Aimed toward +x, the shot's own right is +z.
    Target enemy(shotWaits + fk_Vector(2000.0, 0.0, 0.0), 10.0);
    turret.summon(summonedAt, 1);
    for (int frame = 0; frame < 60; ++frame) playFrame(enemy);
    ASSERT_TRUE(vectorsNear(turret.getShotModel().getDirection(), {1, 0, 0}, 1e-12));
    turret.expireShot(AnimaTurret::kForceExpiry);
    turret.summon(summonedAt, 1);
    // Relative to the pillar at (-10, -10, 0), the shot waits 15 to its own right and 30 up. Aimed
    // along -z that gives shotWaits' (5, 20, 0); aimed along +x, the right is +z and it gives
    // (-10, 20, 15).
    EXPECT_TRUE(vectorsNear(turret.getShotModel().getPosition(), summonedAt + fk_Vector(-10.0, 20.0, 15.0), 1e-9));
    EXPECT_TRUE(vectorsNear(turret.getShotModel().getUpVector(), {0, 1, 0}, 1e-12));
}

// Each aim turns the shot without rolling it: its right side stays level.
TEST_F(AnimaTurretTest, TheShotTurnsWithoutRolling) {
    // The targets point down, up and sideways, so each aim turns the shot from a steep previous
    // direction.
    const fk_Vector targets[] = {
        {0.0, -300.0, -150.0},
        {300.0, 250.0, 40.0},
        {-120.0, -90.0, 260.0},
        {80.0, 400.0, -30.0},
    };
    turret.summon(summonedAt, 1);
    // 59 counts leave the counter one short, so the count inside the loop brings each firing due.
    for (int frame = 0; frame < 59; ++frame) turret.countFrames();
    for (const fk_Vector& t : targets) {
        SCOPED_TRACE(::testing::Message() << t.x << ", " << t.y << ", " << t.z);
        const fk_Vector from = turret.getShotModel().getPosition();
        turret.countFrames();
        // Aimed from the shot's current place, so its direction should be exactly t made unit
        // length.
        turret.fire(from + t);
        const fk_Model& shot = turret.getShotModel();
        ASSERT_TRUE(vectorsNear(shot.getDirection(), t / t.length(), 1e-12));
        const fk_Vector right = shot.getDirection().cross(shot.getUpVector());
        // A right vector with no y part means the shot has not rolled. A positive up y means it
        // has not turned upside down.
        EXPECT_NEAR(right.y, 0.0, 1e-12);
        EXPECT_GT(shot.getUpVector().y, 0.0);
        // 59 counts and moves bring the counter back to one short of the interval before the next
        // aim.
        for (int frame = 0; frame < 59; ++frame) {
            turret.countFrames();
            turret.updateShot();
        }
    }
}

// Collects the game's user messages so the test can check that building the player and cubes
// reported nothing.
std::vector<std::string> messages;
void recordMessage(const std::string& text) { messages.push_back(text); }

// Space held with a full gauge while a turret stands: the play frame's summon still spends the
// stock and the gauge; the turret ignores it and the cubes clear, flying ones too.
TEST_F(AnimaTurretTest, SpaceWhileATurretStandsEmptiesTheStockAndLeavesTheTurret) {
    const std::filesystem::path previous = std::filesystem::current_path();
    // The player and the cubes read their files by paths relative to the working folder, so the
    // test runs in the data folder and restores the previous folder at the end.
    std::filesystem::current_path(dataFolder());
    setUserMessageSink(recordMessage);
    {
        Player player;
        AroundCubes cubes(player.getPosition());
        EXPECT_TRUE(messages.empty());
        Target enemy(player.getPosition() + fk_Vector(0.0, 0.0, -2000.0), 10.0);
        cubes.addStock();
        cubes.addStock();
        // With two cubes stocked, the summon builds a level-2 turret, with an interval of 90 and a
        // damage of 5.
        summonTurret(turret, cubes, player);
        EXPECT_EQ(turret.getInterval(), 90) << "a level-2 turret";
        const fk_Vector pillar = turret.getBodyModel().getPosition();
        EXPECT_TRUE(vectorsNear(pillar, player.getPosition() + fk_Vector(-10.0, -10.0, 0.0)));
        for (int frame = 0; frame < 10; ++frame) playFrame(enemy);
        // The first summon spent the stock, so five lifts stock five cubes. Throwing one leaves
        // four stocked and one flying.
        for (int i = 0; i < 5; ++i) cubes.addStock();
        cubes.throwCube(enemy.model.getPosition());
        ASSERT_EQ(cubes.getStockCount(), 4);
        for (int call = 0; call < 6; ++call) player.fillAnimaGauge();
        ASSERT_GT(player.getAnimaGauge(), 0.0);
        player.reset();   // the player stands elsewhere now
        summonTurret(turret, cubes, player);
        EXPECT_EQ(cubes.getStockCount(), 0);
        // The cube thrown earlier is cleared along with the stocked ones.
        for (int i = 0; i < AroundCubes::kSlots; ++i) EXPECT_FALSE(cubes.isThrown(i)) << i;
        EXPECT_EQ(player.getAnimaGauge(), 0.0);
        EXPECT_TRUE(turret.isActive());
        EXPECT_EQ(turret.getInterval(), 90) << "still the level-2 turret";
        EXPECT_EQ(turret.getShotDamage(), 5);
        // Ten frames counted since the first summon, unchanged by the ignored second one.
        EXPECT_EQ(turret.getFrameCounter(), 10);
        EXPECT_TRUE(vectorsNear(turret.getBodyModel().getPosition(), pillar));
    }
    setUserMessageSink(nullptr);
    std::filesystem::current_path(previous);
}

}   // namespace
