#include "game/rock_king.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/field.h"
#include "game/play_frame.h"
#include "kit/scene/material.h"
#include "kit/scene/world.h"
#include "kit/shape/block.h"
#include "kit/shape/prism.h"
#include "tests/game/in_data_folder.h"
#include "tests/kit/math_expect.h"

namespace {

bool wears(const fk_Model& model, const fk_Material& material) {
    const fk_Color& a = model.getMaterial()->getDiffuse();
    const fk_Color& b = material.getDiffuse();
    const fk_Color& c = model.getMaterial()->getAmbient();
    const fk_Color& d = material.getAmbient();
    return a.getRed() == b.getRed() && a.getGreen() == b.getGreen() && a.getBlue() == b.getBlue() &&
           c.getRed() == d.getRed() && c.getGreen() == d.getGreen() && c.getBlue() == d.getBlue();
}

// Stands in for the player's body: a 10 x 45 x 10 box on its own model.
struct PlayerStandIn {
    fk_Model model;
    HitBox box;
    explicit PlayerStandIn(const fk_Vector& position) {
        box.setSize(10, 45, 10);
        box.setModel(&model);
        model.glPlaceAt(position);
    }
    fk_Vector position() const { return model.getPosition(); }
};

struct Palette {
    Palette() { fk_SetupMaterialPalette(); }
};

// The floor as start-up builds it, with every cube present or every cube taken.
struct Floor {
    InDataFolder folder;
    Field field;
    explicit Floor(int presence) {
        for (int& cube : field.present) cube = presence;
    }
};

// An enemy with a player stand-in and the floor, driven through the enemy's runs of the play
// frame in the frame's order: the player's body test, the enemy's frame start, its landing on
// the floor, its move, and its life at the end of the frame.
struct Arena {
    Palette palette;
    RockKing enemy;
    PlayerStandIn player;
    Floor floor;
    Arena(const fk_Vector& playerPosition, int presence) : player(playerPosition), floor(presence) {}

    void frame() {
        HitBox playerBox = player.box;
        fk_Vector step;
        enemy.bodyHitTest(&playerBox, &step);
        startEnemyFrame(enemy);
        landEnemyOnFloor(enemy, floor.field);
        moveEnemy(enemy, player.position());
        enemy.updateAlive();
    }
};

// What the enemy shows at the end of one frame.
struct FrameRecord {
    int state;
    fk_Vector position;
    bool attacking;
    double hp;
};

// Runs frames until the state first becomes `until` (or the limit), recording every frame;
// record[0] is the state before the first frame.
std::vector<FrameRecord> runUntil(Arena& arena, int until, int limit) {
    std::vector<FrameRecord> record;
    record.push_back(
        {arena.enemy.getState(), arena.enemy.getPosition(), arena.enemy.isAttacking(), arena.enemy.getHp()});
    for (int f = 1; f <= limit; ++f) {
        arena.frame();
        record.push_back(
            {arena.enemy.getState(), arena.enemy.getPosition(), arena.enemy.isAttacking(), arena.enemy.getHp()});
        if (arena.enemy.getState() == until) break;
    }
    return record;
}

// The frames 1 to 482 from rest to the start of the dive are the same over a floor and over a
// hole, since the body is far above the cubes: checks them and answers the dive's first frame.
void expectRestRiseSwayWait(const std::vector<FrameRecord>& r) {
    ASSERT_GE(r.size(), 484u);
    const fk_Vector start(0, 60.1, -180);
    for (int f = 1; f <= 240; ++f) {
        SCOPED_TRACE(f);
        ASSERT_EQ(r[f].state, EnemyState::Rest);
        ASSERT_TRUE(vectorsNear(r[f].position, start));
        ASSERT_FALSE(r[f].attacking);
    }
    // The 241st frame rises to 180 and makes the first sway move, 0.2 up and 0.3 along the
    // body's own +z, which is global +z for the unturned body.
    EXPECT_EQ(r[241].state, EnemyState::Sway);
    EXPECT_TRUE(vectorsNear(r[241].position, {0, 180.2, -179.7}));
    for (int f = 241; f <= 466; ++f) {
        SCOPED_TRACE(f);
        ASSERT_EQ(r[f].state, EnemyState::Sway);
        ASSERT_FALSE(r[f].attacking);
    }
    // The vertical part flips at the motion counts 30 and 60 and the counter starts again
    // after 61: up to frame 271, down to 301, up for 31 frames to 332, down to 362.
    EXPECT_NEAR(r[271].position.y, 186.2, 1e-9);
    EXPECT_NEAR(r[301].position.y, 180.2, 1e-9);
    EXPECT_NEAR(r[332].position.y, 186.4, 1e-9);
    EXPECT_NEAR(r[362].position.y, 180.4, 1e-9);
    // Drifting toward the player at z = -150 by 0.3 a frame, then hovering around it.
    EXPECT_NEAR(r[300].position.z, -179.7 + 59 * 0.3, 1e-9);
    EXPECT_NEAR(r[466].position.z, -150, 0.3 + 1e-9);
    EXPECT_NEAR(r[466].position.x, 0, 1e-9);

    for (int f = 467; f <= 482; ++f) {
        SCOPED_TRACE(f);
        ASSERT_EQ(r[f].state, EnemyState::Wait);
        ASSERT_TRUE(r[f].attacking);
        // still moving with the last sway step
        ASSERT_NEAR(std::fabs(r[f].position.y - r[f - 1].position.y), 0.2, 1e-9);
    }
    EXPECT_EQ(r[483].state, EnemyState::Dive);
    EXPECT_NEAR(r[483].position.y, r[482].position.y - 4, 1e-9);
}

TEST(RockKing, StartsAtRestWithFullHitPoints) {
    Palette palette;
    RockKing enemy;
    EXPECT_TRUE(vectorsNear(enemy.getPosition(), {0, 60.1, -180}));
    EXPECT_TRUE(vectorsNear(enemy.getDirection(), {0, 0, -1}));
    EXPECT_EQ(enemy.getState(), EnemyState::Rest);
    EXPECT_EQ(enemy.getHp(), 200);
    EXPECT_EQ(enemy.getHpRate(), 1.0);
    EXPECT_TRUE(enemy.isAlive());
    EXPECT_FALSE(enemy.isAttacking());
    EXPECT_FALSE(enemy.isFlashing());
    EXPECT_FALSE(enemy.isLanded());
    EXPECT_TRUE(enemy.isFacingEnabled());
    EXPECT_EQ(enemy.getVolleyTurn(), 0);
    EXPECT_TRUE(vectorsNear(enemy.getStep(), {0, 0, 0}));

    const fk_Model& body = enemy.getBodyModel();
    EXPECT_TRUE(wears(body, paletteMaterial33));
    EXPECT_TRUE(body.getSmoothShading());
    EXPECT_EQ(body.getDrawFlags(), static_cast<unsigned>(DrawFaces));   // from the block, until updateDrawFlags
    const fk_Block* block = dynamic_cast<const fk_Block*>(body.getShape());
    ASSERT_NE(block, nullptr);
    for (int axis = 0; axis < 3; ++axis) EXPECT_EQ(block->getSize(axis), 120);
    HitBox box = enemy.getHitBox();
    EXPECT_EQ(box.getModel(), &body);
    for (int axis = 0; axis < 3; ++axis) EXPECT_EQ(box.getHalfSize(axis), 60);

    const fk_Model& shadow = enemy.getShadowModel();
    EXPECT_TRUE(wears(shadow, paletteMaterial40));
    EXPECT_TRUE(vectorsNear(shadow.getDirection(), {0, 1, 0}));
    const fk_Prism* disc = dynamic_cast<const fk_Prism*>(shadow.getShape());
    ASSERT_NE(disc, nullptr);
    EXPECT_EQ(disc->getSideCount(), 20);
    EXPECT_EQ(disc->getBaseRadius(), 60);
    EXPECT_EQ(disc->getEndRadius(), 60);
    EXPECT_EQ(disc->getHeight(), 0.1);

    fk_World scene;
    enemy.addToScene(&scene);
    ASSERT_EQ(scene.getModels().size(), 2u);
    EXPECT_EQ(scene.getModels()[0], &body);
    EXPECT_EQ(scene.getModels()[1], &shadow);
}

// Rest, rise, sway, wait, dive, then a landing on the cubes: one frame of the first volley
// state, back to rest, and the body lifted 0.1 a frame until it no longer touches a cube.
TEST(RockKing, StateSequenceFromRestToALandingOnPresentCubes) {
    Arena arena({0, 22.5, -150}, 1);
    const std::vector<FrameRecord> r = runUntil(arena, EnemyState::VolleyFlat, 700);
    expectRestRiseSwayWait(r);
    if (HasFatalFailure()) return;

    // Diving 4 a frame until this frame's floor tests find the bottom face (60 below the
    // centre) at or below the cubes' top faces.
    const int landing = static_cast<int>(r.size()) - 1;
    ASSERT_EQ(r[landing].state, EnemyState::VolleyFlat);
    for (int f = 483; f < landing; ++f) {
        SCOPED_TRACE(f);
        ASSERT_EQ(r[f].state, EnemyState::Dive);
        ASSERT_NEAR(r[f].position.y, r[f - 1].position.y - 4, 1e-9);
    }
    EXPECT_LE(r[landing - 1].position.y, 60);
    EXPECT_GT(r[landing - 2].position.y, 60);
    EXPECT_TRUE(vectorsNear(r[landing].position, r[landing - 1].position));   // zero step
    EXPECT_TRUE(r[landing].attacking);
    EXPECT_EQ(arena.enemy.getVolleyTurn(), 1);
    EXPECT_TRUE(vectorsNear(arena.enemy.getStep(), {0, 0, 0}));

    // The next frame rests again; the body, still in the cubes, is lifted from the frame after.
    arena.frame();
    EXPECT_EQ(arena.enemy.getState(), EnemyState::Rest);
    EXPECT_FALSE(arena.enemy.isAttacking());
    EXPECT_TRUE(vectorsNear(arena.enemy.getPosition(), r[landing].position));
    double y = arena.enemy.getPosition().y;
    int lifts = 0;
    for (int f = 0; f < 200; ++f) {
        arena.frame();
        const double now = arena.enemy.getPosition().y;
        if (now == y) break;
        ASSERT_NEAR(now - y, 0.1, 1e-9);
        ASSERT_LE(y, 60);   // lifted only while it touched
        y = now;
        ++lifts;
    }
    EXPECT_GT(lifts, 0);
    EXPECT_GT(y, 60);
    EXPECT_LE(y, 60.1 + 1e-9);
    EXPECT_FALSE(arena.enemy.isLanded());   // never carried into the next frame
}

// With no present cube under it the body sinks to y -30, takes 100 damage and rises again in
// the same frame; the volley turn stays and the attack goes on through the next sway. A second
// fall takes the rest of the hit points.
TEST(RockKing, StateSequenceFromRestToAFallThroughAHole) {
    Arena arena({0, 22.5, -150}, 0);
    const std::vector<FrameRecord> r = runUntil(arena, EnemyState::Dive, 700);
    expectRestRiseSwayWait(r);
    if (HasFatalFailure()) return;

    int fall = 0;
    std::vector<FrameRecord> dive = {r.back()};
    for (int f = 0; f < 200 && fall == 0; ++f) {
        arena.frame();
        dive.push_back(
            {arena.enemy.getState(), arena.enemy.getPosition(), arena.enemy.isAttacking(), arena.enemy.getHp()});
        if (arena.enemy.getState() != EnemyState::Dive) fall = static_cast<int>(dive.size()) - 1;
    }
    ASSERT_GT(fall, 1);
    EXPECT_LE(dive[fall - 1].position.y, -30);
    EXPECT_GT(dive[fall - 2].position.y, -30);
    EXPECT_EQ(dive[fall - 1].hp, 200);
    EXPECT_EQ(dive[fall].hp, 100);   // exactly one fall's damage
    EXPECT_EQ(dive[fall].state, EnemyState::Sway);
    EXPECT_NEAR(dive[fall].position.y, 180 + std::fabs(arena.enemy.getStep().y), 1e-9);
    EXPECT_NEAR(dive[fall].position.x, dive[fall - 1].position.x, 0.3 + 1e-9);
    EXPECT_NEAR(dive[fall].position.z, dive[fall - 1].position.z, 0.3 + 1e-9);
    EXPECT_EQ(arena.enemy.getVolleyTurn(), 0);
    EXPECT_TRUE(arena.enemy.isFlashing());

    // 225 more sway frames, attacking throughout, then the wait.
    for (int f = 1; f <= 225; ++f) {
        arena.frame();
        SCOPED_TRACE(f);
        ASSERT_EQ(arena.enemy.getState(), EnemyState::Sway);
        ASSERT_TRUE(arena.enemy.isAttacking());
    }
    arena.frame();
    EXPECT_EQ(arena.enemy.getState(), EnemyState::Wait);

    for (int f = 0; f < 400 && arena.enemy.isAlive(); ++f) arena.frame();
    EXPECT_FALSE(arena.enemy.isAlive());
    EXPECT_EQ(arena.enemy.getHp(), 0);
    EXPECT_EQ(arena.enemy.getHpRate(), 0);
    EXPECT_EQ(arena.enemy.getVolleyTurn(), 0);
}

// Successive landings enter the volley states 4, 5, 6, 4, each for one frame.
TEST(RockKing, VolleyStatesFollowEachOtherOverLandings) {
    Arena arena({0, 22.5, -150}, 1);
    const int expected[4] = {EnemyState::VolleyFlat, EnemyState::VolleyUpright, EnemyState::VolleyMixed,
                             EnemyState::VolleyFlat};
    int landings = 0;
    int previous = arena.enemy.getState();
    for (int f = 0; f < 4000 && landings < 4; ++f) {
        arena.frame();
        const int state = arena.enemy.getState();
        if (state >= EnemyState::VolleyFlat) {
            SCOPED_TRACE(landings);
            EXPECT_EQ(previous, EnemyState::Dive);
            EXPECT_EQ(state, expected[landings]);
            EXPECT_EQ(arena.enemy.getVolleyTurn(), (landings + 1) % 3);
            arena.frame();
            EXPECT_EQ(arena.enemy.getState(), EnemyState::Rest);
            ++landings;
        }
        previous = arena.enemy.getState();
    }
    EXPECT_EQ(landings, 4);
    EXPECT_EQ(arena.enemy.getHp(), 200);
}

TEST(RockKing, DamageNeverTakesTheHitPointsBelowZero) {
    Palette palette;
    RockKing enemy;
    enemy.damage(30);
    EXPECT_EQ(enemy.getHp(), 170);
    EXPECT_DOUBLE_EQ(enemy.getHpRate(), 0.85);
    EXPECT_TRUE(enemy.isFlashing());
    enemy.updateAlive();
    EXPECT_TRUE(enemy.isAlive());
    enemy.damage(500);
    EXPECT_EQ(enemy.getHp(), 0);
    EXPECT_EQ(enemy.getHpRate(), 0);
    EXPECT_TRUE(enemy.isAlive());   // until updateAlive
    enemy.updateAlive();
    EXPECT_FALSE(enemy.isAlive());
}

// Materials after each call of updateHitFlash: P purple (33), R dark red (16). The first flash
// takes 12 calls, later ones 11; a hit during a flash neither lengthens nor restarts it.
TEST(RockKing, HitFlashAlternatesAndEndsPurple) {
    Palette palette;
    RockKing enemy;
    const fk_Model& body = enemy.getBodyModel();
    struct Case {
        const char* name;
        const char* materials;   // after each call; lower case: the flash has ended
        int hitAtCall;           // a further damage before this call, 0 for none
    };
    const Case cases[] = {
        {"first flash", "PPRRPPRRPPRp", 0},
        {"later flash", "PRRPPRRPPRp", 0},
        {"hit during the flash", "PRRPPRRPPRp", 5},
    };
    enemy.updateHitFlash();   // nothing while no flash runs
    EXPECT_TRUE(wears(body, paletteMaterial33));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enemy.damage(1);
        for (int call = 1; c.materials[call - 1] != '\0'; ++call) {
            SCOPED_TRACE(call);
            if (call == c.hitAtCall) enemy.damage(1);
            enemy.updateHitFlash();
            const char m = c.materials[call - 1];
            EXPECT_TRUE(wears(body, (m == 'R' || m == 'r') ? paletteMaterial16 : paletteMaterial33));
            EXPECT_EQ(enemy.isFlashing(), m == 'P' || m == 'R');
        }
        enemy.updateHitFlash();
        EXPECT_FALSE(enemy.isFlashing());
    }
}

// reset puts the body back at rest at its start place with full hit points and the first
// volley turn; a flash stops where it is, so the dark red can stay until the next flash.
TEST(RockKing, ResetRestoresTheStartButKeepsTurnStepAndMaterial) {
    Arena arena({200, 22.5, -100}, 1);
    RockKing& enemy = arena.enemy;
    for (int f = 0; f < 700 && enemy.getState() != EnemyState::VolleyFlat; ++f) arena.frame();
    ASSERT_EQ(enemy.getState(), EnemyState::VolleyFlat);
    for (int f = 0; f < 300 && enemy.getState() != EnemyState::Sway; ++f) arena.frame();
    for (int f = 0; f < 100; ++f) arena.frame();   // mid-sway, turned toward the player
    ASSERT_EQ(enemy.getState(), EnemyState::Sway);
    ASSERT_EQ(enemy.getVolleyTurn(), 1);
    enemy.damage(150);
    enemy.updateHitFlash();
    enemy.updateHitFlash();
    enemy.updateHitFlash();   // dark red now
    ASSERT_TRUE(wears(enemy.getBodyModel(), paletteMaterial16));
    enemy.toggleBoxDisplay();
    const fk_Vector direction = enemy.getDirection();
    const fk_Vector step = enemy.getStep();
    const fk_Vector shadow = enemy.getShadowModel().getPosition();
    const bool attacking = enemy.isAttacking();
    const bool facing = enemy.isFacingEnabled();
    ASSERT_GT(std::fabs(direction.x), 0.1);

    enemy.reset();
    EXPECT_TRUE(vectorsNear(enemy.getPosition(), {0, 60.1, -180}));
    EXPECT_EQ(enemy.getHp(), 200);
    EXPECT_TRUE(enemy.isAlive());
    EXPECT_FALSE(enemy.isFlashing());
    EXPECT_EQ(enemy.getState(), EnemyState::Rest);
    EXPECT_EQ(enemy.getVolleyTurn(), 0);
    EXPECT_TRUE(vectorsNear(enemy.getDirection(), direction));
    EXPECT_TRUE(vectorsNear(enemy.getStep(), step));
    EXPECT_TRUE(vectorsNear(enemy.getShadowModel().getPosition(), shadow));
    EXPECT_EQ(enemy.isAttacking(), attacking);
    EXPECT_EQ(enemy.isFacingEnabled(), facing);
    EXPECT_TRUE(wears(enemy.getBodyModel(), paletteMaterial16));
    enemy.updateHitFlash();
    EXPECT_TRUE(wears(enemy.getBodyModel(), paletteMaterial16));
    enemy.updateDrawFlags();
    EXPECT_EQ(enemy.getBodyModel().getDrawFlags(), 0u);   // the box display stays off

    // The counters start again: 240 frames of rest before the next rise.
    for (int f = 1; f <= 240; ++f) arena.frame();
    EXPECT_EQ(enemy.getState(), EnemyState::Rest);
    arena.frame();
    EXPECT_EQ(enemy.getState(), EnemyState::Sway);

    // The next flash starts from its first count again.
    enemy.damage(1);
    enemy.updateHitFlash();
    EXPECT_TRUE(wears(enemy.getBodyModel(), paletteMaterial33));
}

TEST(RockKing, FacesItsOwnZAxisTowardTheTarget) {
    struct Case {
        const char* name;
        fk_Vector target;
        fk_Vector direction;   // expected afterwards, from the unturned body
    };
    const double s = 1 / std::sqrt(2.0);
    const Case cases[] = {
        {"ahead along -z: half turn", {0, 0, -500}, {0, 0, 1}},
        {"behind along +z, height ignored", {0, 300, 0}, {0, 0, -1}},
        {"to the side and below", {100, -50, -80}, {-s, 0, -s}},
        {"straight above: the focus is refused, the half turn is not", {0, 500, -180}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Palette palette;
        RockKing enemy;
        enemy.faceTarget(c.target);
        EXPECT_TRUE(vectorsNear(enemy.getDirection(), c.direction));
        EXPECT_TRUE(vectorsNear(enemy.getPosition(), {0, 60.1, -180}));
    }

    Palette palette;
    RockKing enemy;
    enemy.updateState();   // resting disables facing
    ASSERT_FALSE(enemy.isFacingEnabled());
    enemy.faceTarget({100, 0, -80});
    EXPECT_TRUE(vectorsNear(enemy.getDirection(), {0, 0, -1}));
}

// The player's step after the body test, from worked contacts with the unturned body at
// (0, 60.1, -180), whose faces lie at z = -120 and x = 60. A body that last separated from a
// partner along its front-back axis pushes along z; along its side axis, along x.
TEST(RockKing, BodyTestPushesThePlayersStepOut) {
    struct Case {
        const char* name;
        fk_Vector player;
        fk_Vector step;
        bool attacking;
        bool hit;
        fk_Vector after;
    };
    const Case cases[] = {
        // 1.5 in front, walking 2 toward the body: the sweep first overlaps at 2, half a unit
        // deep, and the push takes the step back to 1e-8 short of the face.
        {"walking into the front", {0, 22.5, -113.5}, {0, 0, -2}, false, true, {0, 0, -1.5 + 1e-8}},
        // attacking: 1.5 times the contact's z, so the player stops 0.25 short.
        {"walking into the front while attacking", {0, 22.5, -113.5}, {0, 0, -2}, true, true, {0, 0, -1.25 + 1.5e-8}},
        {"walking along the front, out of reach", {0, 22.5, -113.5}, {2, 0, 1}, false, false, {2, 0, 1}},
        // standing 2 deep in the side face: pushed out along x by the contact, 1e-8 clear.
        {"standing inside the side", {63, 22.5, -180}, {0, 0, 0}, false, true, {2 + 1e-8, 0, 0}},
        // attacking pushes along z only, and this contact lies along x: nothing moves.
        {"standing inside the side while attacking", {63, 22.5, -180}, {0, 0, 0}, true, true, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Palette palette;
        RockKing enemy;
        if (c.attacking) {
            // The body attacks from the end of its sway until the end of its next landing; a
            // reset keeps the attack and puts the body back at its start place.
            for (int f = 0; f < 500 && !enemy.isAttacking(); ++f) {
                enemy.updateState();
                enemy.updateMotion();
            }
            enemy.reset();
            ASSERT_TRUE(enemy.isAttacking());
        }
        // An earlier test with the player a little farther out leaves the body's memory on
        // the axis that separates them.
        const fk_Vector outward = c.player.x > 0 ? fk_Vector(10, 0, 0) : fk_Vector(0, 0, 10);
        PlayerStandIn earlier(c.player + outward);
        HitBox earlierBox = earlier.box;
        fk_Vector noStep;
        ASSERT_FALSE(enemy.bodyHitTest(&earlierBox, &noStep));
        ASSERT_TRUE(enemy.isFacingEnabled());

        PlayerStandIn player(c.player);
        HitBox playerBox = player.box;
        fk_Vector step = c.step;
        EXPECT_EQ(enemy.bodyHitTest(&playerBox, &step), c.hit);
        EXPECT_TRUE(vectorsNear(step, c.after, 1e-12));
        EXPECT_EQ(enemy.isFacingEnabled(), !c.hit);
        EXPECT_TRUE(vectorsNear(player.position(), c.player));   // the test moves the step only
    }
}

// A body turned 1e-5 rad off the floor's axes, attacking, with a player standing 2 deep in its
// side face: the contact lies along the body's side axis, whose z part is only 2e-5, so each
// pass pushes the step 3e-5 along z and leaves the contact almost as it was; the run would take
// tens of thousands of passes. It is cut after the most passes: the step carries exactly that
// many pushes and keeps its x, so the player is neither carried into the body nor out of it,
// and a further call pushes on.
TEST(RockKing, AStuckBodyContactEndsWithinTheCap) {
    Palette palette;
    RockKing enemy;
    for (int f = 0; f < 500 && !enemy.isAttacking(); ++f) {
        enemy.updateState();
        enemy.updateMotion();
    }
    enemy.reset();
    ASSERT_TRUE(enemy.isAttacking());

    // Facing away from a target far along -z and a hair to the side: direction (sin t, 0, cos t)
    // after the half turn, side axis (cos t, 0, -sin t).
    const double t = 1e-5;
    PlayerStandIn far({0, 22.5, 1000});
    HitBox farBox = far.box;
    fk_Vector noStep;
    ASSERT_FALSE(enemy.bodyHitTest(&farBox, &noStep));   // enables facing
    enemy.faceTarget({-1000 * std::sin(t), 0, -180 - 1000 * std::cos(t)});
    ASSERT_TRUE(vectorsNear(enemy.getDirection(), {std::sin(t), 0, std::cos(t)}, 1e-12));

    // The floor's far corner cube separates from the body along the body's side axis.
    Floor floor(1);
    HitBox corner = floor.field.cubeBoxes[80];
    enemy.floorHitTest(&corner, 1, &floor.field.zeroStep);
    ASSERT_FALSE(enemy.isLanded());
    ASSERT_EQ(enemy.getHitBox().getSeparatingAxis(), 0);

    // The player at x = 63, turned toward the body (its own axes along x and z).
    PlayerStandIn player({63, 22.5, -180});
    player.model.glFocus(0, 22.5, -180);
    // Overlap along the side axis: the body's 60 plus the player's projected 5 cos t + 5 sin t,
    // less the 63 cos t between the centres, plus 1e-8; pointing from the player toward the
    // body, so its z part is +sin t times that and each push is -1.5 times the z part.
    const double depth = 60 + 5 * std::cos(t) + 5 * std::sin(t) - 63 * std::cos(t) + 1e-8;
    const double perPass = -1.5 * depth * std::sin(t);

    HitBox playerBox = player.box;
    fk_Vector step;
    EXPECT_TRUE(enemy.bodyHitTest(&playerBox, &step));
    EXPECT_FALSE(enemy.isFacingEnabled());
    EXPECT_EQ(step.x, 0);
    EXPECT_EQ(step.y, 0);
    EXPECT_NEAR(step.z, RockKing::kMostBodyPasses * perPass, 1e-9);

    HitBox again = player.box;
    const double before = step.z;
    EXPECT_TRUE(enemy.bodyHitTest(&again, &step));
    EXPECT_NEAR(step.z - before, RockKing::kMostBodyPasses * perPass, 1e-9);
}

TEST(RockKing, FloorTestSetsLandingOnlyForAPresentTouchingCube) {
    struct Case {
        const char* name;
        double cubeY;   // the cube's centre; the body's bottom face is at 0.1
        int present;
        bool landed;
    };
    const Case cases[] = {
        {"touching, present", -4.8, 1, true}, {"touching, present above 1", -4.8, 2, true},
        {"touching, taken", -4.8, 0, false},  {"touching, negative presence", -4.8, -1, false},
        {"just below", -5.0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Palette palette;
        RockKing enemy;
        fk_Model cube;
        cube.glPlaceAt(0, c.cubeY, -180);
        HitBox box;
        box.setSize(45, 10, 45);
        box.setModel(&cube);
        fk_Vector zero;
        enemy.floorHitTest(&box, c.present, &zero);
        EXPECT_EQ(enemy.isLanded(), c.landed);
        enemy.clearLanded();
        EXPECT_FALSE(enemy.isLanded());
    }

    // Once landed, later cubes of the frame are not even tested: the body keeps the memory
    // that a far cube would have changed.
    Palette palette;
    RockKing enemy;
    Floor floor(1);
    HitBox far = floor.field.cubeBoxes[80];
    enemy.floorHitTest(&far, 1, &floor.field.zeroStep);
    ASSERT_EQ(enemy.getHitBox().getSeparatingAxis(), 0);
    fk_Model touching;
    touching.glPlaceAt(0, -4.8, -180);
    HitBox touchingBox;
    touchingBox.setSize(45, 10, 45);
    touchingBox.setModel(&touching);
    enemy.floorHitTest(&touchingBox, 1, &floor.field.zeroStep);
    ASSERT_TRUE(enemy.isLanded());
    fk_Model above;
    above.glPlaceAt(0, 300, -180);   // would separate along the up axis, 1
    HitBox aboveBox;
    aboveBox.setSize(45, 10, 45);
    aboveBox.setModel(&above);
    enemy.floorHitTest(&aboveBox, 1, &floor.field.zeroStep);
    EXPECT_EQ(enemy.getHitBox().getSeparatingAxis(), 0);
    EXPECT_TRUE(enemy.isLanded());
}

TEST(RockKing, DrawsTheBodyWhileAliveWithTheBoxDisplayOn) {
    Palette palette;
    RockKing enemy;
    const unsigned shown = DrawPoints | DrawLines | DrawFaces;
    enemy.updateDrawFlags();
    EXPECT_EQ(enemy.getBodyModel().getDrawFlags(), shown);
    enemy.toggleBoxDisplay();
    enemy.updateDrawFlags();
    EXPECT_EQ(enemy.getBodyModel().getDrawFlags(), 0u);
    enemy.toggleBoxDisplay();
    enemy.updateDrawFlags();
    EXPECT_EQ(enemy.getBodyModel().getDrawFlags(), shown);
    enemy.damage(200);
    enemy.updateAlive();
    enemy.updateDrawFlags();
    EXPECT_EQ(enemy.getBodyModel().getDrawFlags(), 0u);
    const unsigned shadowFlags = enemy.getShadowModel().getDrawFlags();
    EXPECT_EQ(shadowFlags, static_cast<unsigned>(DrawFaces));   // the shadow is always drawn

    // The shadow lies on the floor under the body's centre.
    enemy.reset();
    enemy.faceTarget({0, 0, 0});
    enemy.updateShadow();
    EXPECT_TRUE(vectorsNear(enemy.getShadowModel().getPosition(), {0, 0, -180}));
}

}   // namespace
