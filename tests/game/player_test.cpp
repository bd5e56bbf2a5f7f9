#include "game/player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/motion_selection.h"
#include "game/play_frame.h"
#include "kit/scene/world.h"
#include "tests/game/player_fixtures.h"
#include "tests/kit/math_expect.h"

namespace {

bool sameDiffuse(const fk_Material& a, const fk_Material& b) {
    const fk_Color &x = a.getDiffuse(), &y = b.getDiffuse();
    return x.getRed() == y.getRed() && x.getGreen() == y.getGreen() && x.getBlue() == y.getBlue();
}

// Sets the velocity through a jump from the given step: horizontal part as given, y 4.
void jumpWithStep(Player& p, const fk_Vector& horizontal) {
    *p.getStepPtr() = horizontal;
    p.jump(Player::kPlainJump);
}

TEST(Player, StartPlacement) {
    PlayerUnderTest t;
    const Player& p = t.player;
    EXPECT_TRUE(vectorsNear(p.getPosition(), {0, 45, 0}));
    EXPECT_TRUE(vectorsNear(p.getDirection(), {0, 0, -1}));
    EXPECT_TRUE(vectorsNear(p.getAttackHolder().getPosition(), {0, 45, 0}));
    // The blade hangs 20 ahead of the holder and keeps its global placement.
    EXPECT_EQ(p.getBladeModel().getParent(), &p.getAttackHolder());
    EXPECT_TRUE(vectorsNear(p.getBladeModel().getGlobalPosition(), {0, 45, -20}));
    EXPECT_TRUE(vectorsNear(p.getBladeModel().getGlobalDirection(), {0, 0, -1}));
    EXPECT_TRUE(vectorsNear(p.getShadowModel().getDirection(), {0, 1, 0}));
    EXPECT_TRUE(sameDiffuse(*p.getBodyModel().getMaterial(), paletteMaterial27));
    EXPECT_TRUE(sameDiffuse(*p.getBladeModel().getMaterial(), paletteMaterial36));
    EXPECT_TRUE(sameDiffuse(*p.getShadowModel().getMaterial(), paletteMaterial40));
    EXPECT_TRUE(p.getBodyModel().getSmoothShading());

    HitBox body = p.getHitBox();
    EXPECT_EQ(body.getModel(), &p.getBodyModel());
    EXPECT_EQ(body.getHalfSize(0), 5);
    EXPECT_EQ(body.getHalfSize(1), 22.5);
    EXPECT_EQ(body.getHalfSize(2), 5);
    HitBox blade = p.getBladeBox();
    EXPECT_EQ(blade.getModel(), &p.getBladeModel());
    EXPECT_EQ(blade.getHalfSize(0), 2.5);
    EXPECT_EQ(blade.getHalfSize(1), 0.5);
    EXPECT_EQ(blade.getHalfSize(2), 15);

    EXPECT_EQ(p.getHpRate(), 1.0);
    EXPECT_TRUE(p.isControllable());
    EXPECT_TRUE(p.isAlive());
    EXPECT_FALSE(p.isAirborne());
}

TEST(Player, AddToSceneListsBodyBladeAndShadowOnce) {
    PlayerUnderTest t;
    fk_World scene;
    t.player.addToScene(&scene);
    t.player.addToScene(&scene);
    const std::vector<fk_Model*>& listed = scene.getModels();
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0], &t.player.getBodyModel());
    EXPECT_EQ(listed[1], &t.player.getBladeModel());
    EXPECT_EQ(listed[2], &t.player.getShadowModel());
}

// --- walking ---

struct WalkCase {
    const char* name;
    fk_Vector view;
    HeldArrows held;
    fk_Vector facing;
    int motion;   // requested: the walk of the last held arrow in the order down, left, right, up
};

// On the ground each held arrow adds its step relative to the view with its height dropped;
// the sum is made unit length and applied scaled by 1.5; the body turns to it.
TEST(Player, WalksRelativeToTheCameraVector) {
    const double s = std::sqrt(1.5 * 1.5 + 1.0);
    const WalkCase cases[] = {
        {"up", {0, -0.5, -1}, {false, false, false, true}, {0, 0, -1}, PlayerMotion::WalkFront},
        {"down", {0, -0.5, -1}, {true, false, false, false}, {0, 0, 1}, PlayerMotion::WalkBack},
        {"left", {0, -0.5, -1}, {false, true, false, false}, {-1, 0, 0}, PlayerMotion::WalkLeft},
        {"right", {0, -0.5, -1}, {false, false, true, false}, {1, 0, 0}, PlayerMotion::WalkRight},
        {"down and up walk back", {0, -0.5, -1}, {true, false, false, true}, {0, 0, 1}, PlayerMotion::WalkFront},
        {"down and left", {0, -0.5, -1}, {true, true, false, false}, {-1 / s, 0, 1.5 / s}, PlayerMotion::WalkLeft},
        {"up and right",
         {0, 0.2, -1},
         {false, false, true, true},
         {std::sqrt(0.5), 0, -std::sqrt(0.5)},
         PlayerMotion::WalkFront},
        {"turned view, up", {3, 7, 4}, {false, false, false, true}, {0.6, 0, 0.8}, PlayerMotion::WalkFront},
        {"turned view, left", {3, 7, 4}, {false, true, false, false}, {0.8, 0, -0.6}, PlayerMotion::WalkLeft},
        {"turned view, right", {3, 7, 4}, {false, false, true, false}, {-0.8, 0, 0.6}, PlayerMotion::WalkRight},
        {"turned view, down", {3, 7, 4}, {true, false, false, false}, {-0.6, 0, -0.8}, PlayerMotion::WalkBack},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerUnderTest t;
        Player& p = t.player;
        startPlayerStep(p, c.view);
        ASSERT_NEAR(p.getCameraVector().length(), 1.0, 1e-12);
        EXPECT_EQ(walkPlayer(p, c.held, PlayerMotion::Stand), c.motion);
        EXPECT_TRUE(vectorsNear(p.getFacing(), c.facing));
        p.applyVelocity();   // standing: nothing to add
        p.applyStep();
        EXPECT_TRUE(vectorsNear(p.getPosition(), fk_Vector(0, 45, 0) + c.facing * 1.5));
        EXPECT_TRUE(vectorsNear(p.getDirection(), c.facing));
        EXPECT_TRUE(vectorsNear(p.getAttackHolder().getPosition(), p.getPosition()));
    }
}

// No walking while knocked back or swinging; walking keeps a kept motion requested.
TEST(Player, WalkingWaitsForControlAndTheEndOfASwing) {
    struct Case {
        const char* name;
        bool knockedBack, swinging;
        int request;
        bool walks;
        int requestAfter;
    };
    const Case cases[] = {
        {"in control", false, false, PlayerMotion::Stand, true, PlayerMotion::WalkFront},
        {"knocked back", true, false, PlayerMotion::Stand, false, PlayerMotion::Stand},
        {"swinging", false, true, PlayerMotion::Stand, false, PlayerMotion::Stand},
        {"rising in a jump", false, false, PlayerMotion::JumpRise, true, PlayerMotion::JumpRise},
        {"throwing", false, false, PlayerMotion::Throw, true, PlayerMotion::Throw},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerUnderTest t;
        Player& p = t.player;
        if (c.knockedBack) p.damage(0);
        if (c.swinging) p.startAttack();
        startPlayerStep(p, {0, 0, -1});
        HeldArrows up;
        up.up = true;
        EXPECT_EQ(walkPlayer(p, up, c.request), c.requestAfter);
        EXPECT_TRUE(vectorsNear(p.getStep(), c.walks ? fk_Vector(0, 0, -1) : fk_Vector(0, 0, 0)));
        EXPECT_TRUE(vectorsNear(p.getFacing(), p.getStep())) << "the facing follows the step either way";
    }
}

TEST(Player, DownAndLeftWalkAt33Point7DegreesFromStraightBack) {
    PlayerUnderTest t;
    Player& p = t.player;
    p.setCameraVector({0, 0, -1});
    p.move(WalkDirection::Back);
    p.move(WalkDirection::Left);
    p.updateFacing();
    // Straight back is +z, left is -x.
    const double fromBack = std::atan2(-p.getFacing().x, p.getFacing().z) * 180.0 / M_PI;
    EXPECT_NEAR(fromBack, 33.69, 0.01);
}

// In the air a held arrow steers the velocity by a fifth of a unit step; the step stays zero.
TEST(Player, SteersTheVelocityInTheAir) {
    struct Case {
        int direction;
        fk_Vector velocity;
    };
    const Case cases[] = {{WalkDirection::Back, {0, 4, 0.2}},
                          {WalkDirection::Left, {-0.2, 4, 0}},
                          {WalkDirection::Right, {0.2, 4, 0}},
                          {WalkDirection::Forward, {0, 4, -0.2}},
                          {5, {0, 4, 0}}};   // not a direction: nothing
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        PlayerUnderTest t;
        Player& p = t.player;
        p.setCameraVector({0, -1, -1});
        jumpWithStep(p, {0, 0, 0});
        p.clearStep();
        p.move(c.direction);
        EXPECT_TRUE(vectorsNear(p.getVelocity(), c.velocity));
        EXPECT_TRUE(vectorsNear(p.getStep(), {0, 0, 0}));
    }
}

// A vertical view leaves a camera vector of nearly zero length: walking barely moves.
TEST(Player, VerticalViewBarelyWalks) {
    PlayerUnderTest t;
    Player& p = t.player;
    EXPECT_FALSE(p.setCameraVector({1e-7, 1, 0}));
    EXPECT_LT(p.getCameraVector().length(), 1e-6);
    p.clearStep();
    p.move(WalkDirection::Forward);
    p.updateFacing();
    p.applyStep();
    EXPECT_LT((p.getPosition() - fk_Vector(0, 45, 0)).length(), 1e-6);
}

// With no arrow held the facing is zero and the kit refuses the turn: the direction stays.
TEST(Player, ZeroFacingKeepsTheDirection) {
    PlayerUnderTest t;
    Player& p = t.player;
    p.setCameraVector({1, 0, 0});
    p.move(WalkDirection::Forward);
    p.updateFacing();
    p.applyStep();
    ASSERT_TRUE(vectorsNear(p.getDirection(), {1, 0, 0}));
    p.clearStep();
    p.updateFacing();
    EXPECT_TRUE(vectorsNear(p.getFacing(), {0, 0, 0}));
    p.applyStep();
    EXPECT_TRUE(vectorsNear(p.getDirection(), {1, 0, 0}));
    EXPECT_TRUE(vectorsNear(p.getPosition(), {1.5, 45, 0}));
}

struct FaceCase {
    const char* name;
    fk_Vector target;
    fk_Vector direction;
};

// The body turns level toward the target, then half round; a target straight above or below
// refuses the first turn, so only the half turn happens.
TEST(Player, FacesAwayFromTheTarget) {
    const FaceCase cases[] = {
        {"target at -x, above", {-100, 300, 0}, {1, 0, 0}},
        {"target ahead", {0, 60.1, -180}, {0, 0, 1}},
        {"target diagonal", {30, 0, 30}, {-std::sqrt(0.5), 0, -std::sqrt(0.5)}},
        {"target straight above: direction flips", {0, 500, 0}, {0, 0, 1}},
        {"target straight below: direction flips", {0, -500, 0}, {0, 0, 1}},
    };
    for (const FaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerUnderTest t;
        t.player.faceTarget(c.target);
        EXPECT_TRUE(vectorsNear(t.player.getDirection(), c.direction));
        EXPECT_TRUE(vectorsNear(t.player.getBodyModel().getUpVector(), {0, 1, 0}));
    }
}

// --- jump, gravity and velocity ---

// From the jump's speed 4 and gravity 0.1666 per frame (applied in the jump's own frame):
// the body rises 4 - 0.1666 k in frame k, highest after frame 24 at 24 x 4 - 0.1666 x 300 =
// 46.02 above the start; frame 43 is the first whose fall (4 - 7.1638) is limited to 3; the
// 48th frame brings it back below the start height (17.5602 after 42 frames, then 3 per frame).
TEST(Player, JumpHeightAndDuration) {
    PlayerInArena arena;
    const Player& p = arena.player;
    const fk_Vector view(0, -0.3, -1);
    std::vector<double> heights, steps;
    FrameKeys jump;
    jump.jump = true;
    arena.frame(view, jump);
    heights.push_back(p.getPosition().y - 45);
    steps.push_back(p.getStep().y);
    EXPECT_TRUE(p.isAirborne());
    for (int frame = 2; frame <= 50; ++frame) {
        arena.frame(view, jump);   // C held on: no second jump while airborne
        heights.push_back(p.getPosition().y - 45);
        steps.push_back(p.getStep().y);
    }
    EXPECT_NEAR(heights[0], 4.0 - 0.1666, 1e-12);
    int highest = 0;
    for (int i = 1; i < static_cast<int>(heights.size()); ++i)
        if (heights[i] > heights[highest]) highest = i;
    EXPECT_EQ(highest + 1, 24);
    EXPECT_NEAR(heights[23], 46.02, 1e-9);
    EXPECT_NEAR(steps[41], 4.0 - 42 * 0.1666, 1e-9);
    EXPECT_EQ(steps[42], -3.0);
    EXPECT_NEAR(heights[41], 17.5602, 1e-9);
    EXPECT_GT(heights[46], 0.0);
    EXPECT_NEAR(heights[47], 17.5602 - 18, 1e-9);
    EXPECT_LT(heights[47], 0.0);
}

struct GravityCase {
    const char* name;
    fk_Vector horizontal;
    fk_Vector after;
};

// Above a horizontal speed of 1 the speed is clamped to 1 (not damped); at 1 or below it is
// damped by 0.9.
TEST(Player, GravityClampsOrDampsTheHorizontalSpeed) {
    const GravityCase cases[] = {
        {"fast: clamped", {3, 0, 4}, {0.6, 4 - 0.1666, 0.8}},
        {"slow: damped", {0.3, 0, 0.4}, {0.27, 4 - 0.1666, 0.36}},
        {"unit: damped", {0.6, 0, 0.8}, {0.54, 4 - 0.1666, 0.72}},
        {"still", {0, 0, 0}, {0, 4 - 0.1666, 0}},
    };
    for (const GravityCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerUnderTest t;
        jumpWithStep(t.player, c.horizontal);
        t.player.applyGravity();
        EXPECT_TRUE(vectorsNear(t.player.getVelocity(), c.after, 1e-12));
    }
}

// The unit walking step that a jump takes as its speed comes out of normalisation at a squared
// length of 1 + 2^-52 on some headings; it still counts as 1 and is damped, so the jump carries
// the player equally far on headings that differ only in rounding.
TEST(Player, JumpSpeedIsDampedOnEveryHeading) {
    const fk_Vector views[] = {{1, 0, 1}, {1, 0, std::nextafter(1.0, 2.0)}};
    const bool roundsAbove[] = {true, false};
    const double carried = 1.5 * (1.0 + 9.0 * (1.0 - std::pow(0.9, 48)));   // 1.5 (1 + sum 0.9^k)
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        PlayerInArena arena;
        const Player& p = arena.player;
        FrameKeys walkAndJump;
        walkAndJump.arrows.up = true;
        walkAndJump.jump = true;
        arena.frame(views[i], walkAndJump);
        const double h2 = p.getFacing().x * p.getFacing().x + p.getFacing().z * p.getFacing().z;
        ASSERT_EQ(h2 > 1.0, roundsAbove[i]);   // the two headings differ only in rounding
        EXPECT_NEAR(std::hypot(p.getVelocity().x, p.getVelocity().z), 0.9, 1e-12) << "damped in the jump's frame";
        for (int frame = 2; frame <= 48; ++frame) arena.frame(views[i]);
        const fk_Vector moved = p.getPosition();
        EXPECT_NEAR(std::hypot(moved.x, moved.z), carried, 1e-9);
    }
}

// On the ground (step.y exactly 0, as during a lunge) the horizontal speed counts twice; the fall
// is limited to 3 per frame while the velocity itself is not.
TEST(Player, ApplyVelocity) {
    PlayerUnderTest t;
    Player& p = t.player;
    p.setCameraVector({0, 0, -1});
    jumpWithStep(p, {0.5, 0, 0});
    p.clearStep();
    p.lungeForward();
    EXPECT_EQ(p.getVelocity().y, 0.0);
    p.applyVelocity();
    EXPECT_TRUE(vectorsNear(p.getStep(), {1.0, 0, -0.2}));

    jumpWithStep(p, {0, 0, 0});
    for (int i = 0; i < 60; ++i) p.applyGravity();   // 4 - 9.996
    p.clearStep();
    p.applyVelocity();
    EXPECT_EQ(p.getStep().y, -3.0);
    EXPECT_NEAR(p.getVelocity().y, 4 - 60 * 0.1666, 1e-9);
}

TEST(Player, LandStopsAndAllowsAJump) {
    PlayerUnderTest t;
    Player& p = t.player;
    jumpWithStep(p, {1, 0, 0});
    ASSERT_TRUE(p.isAirborne());
    p.land();
    EXPECT_FALSE(p.isAirborne());
    EXPECT_TRUE(vectorsNear(p.getVelocity(), {0, 0, 0}, 0));
    // A lift jumps without marking the player airborne.
    p.jump(Player::kLiftJump);
    EXPECT_FALSE(p.isAirborne());
    EXPECT_EQ(p.getVelocity().y, 4.0);
}

// --- recoil ---

// The first recoil acts on 22 calls and leaves its counter at 1; a later one acts on 21.
TEST(Player, RecoilLastsTwentyTwoCallsThenTwentyOne) {
    PlayerUnderTest t;
    Player& p = t.player;
    jumpWithStep(p, {0, 0, 0});   // rising: the step takes twice the speed on each acting call
    const int expected[] = {22, 21, 21};
    for (int expectedCalls : expected) {
        p.startRecoil();
        int acting = 0;
        for (int call = 0; call < 40; ++call) {
            p.clearStep();
            p.updateRecoil();
            if (p.getStep().y != 0.0) ++acting;
        }
        EXPECT_EQ(acting, expectedCalls);
        EXPECT_FALSE(p.isRecoiling());
        EXPECT_EQ(p.getRecoilCount(), 1);
    }
}

// A falling speed is raised in steps of 0.098 until it is no longer negative.
TEST(Player, RecoilBrakesAFall) {
    PlayerUnderTest t;
    Player& p = t.player;
    jumpWithStep(p, {0.5, 0, 0});
    for (int i = 0; i < 30; ++i) p.applyGravity();   // y 4 - 4.998
    const double before = p.getVelocity().y;
    ASSERT_LT(before, 0.0);
    p.startRecoil();
    p.clearStep();
    p.updateRecoil();
    const double after = p.getVelocity().y;
    EXPECT_GE(after, 0.0);
    EXPECT_LT(after, 0.098);
    EXPECT_NEAR(after, before + 11 * 0.098, 1e-12);   // 0.998 / 0.098 = 10.2
    EXPECT_TRUE(vectorsNear(p.getStep(), p.getVelocity() * 2.0, 0));
}

// --- damage and knock-back ---

TEST(Player, DamageStopsThePlayerAndTakesHitPoints) {
    PlayerUnderTest t;
    Player& p = t.player;
    jumpWithStep(p, {1, 0, 0});
    p.damage(1);
    EXPECT_TRUE(vectorsNear(p.getVelocity(), {0, 0, 0}, 0));
    EXPECT_TRUE(p.isKnockedBack());
    EXPECT_FALSE(p.isControllable());
    EXPECT_EQ(p.getHp(), 4.0);
    for (int i = 0; i < 5; ++i) p.damage(1);   // not clamped
    EXPECT_DOUBLE_EQ(p.getHpRate(), -0.2);
    p.updateAlive();
    EXPECT_FALSE(p.isAlive());
}

// Calls at counts 0 to 40 push the step back toward the camera, 41 to 60 give control back, the
// call at 61 ends the knock-back (false) and leaves the counter at 1. The body blinks dark red on
// counts 10-19, 30-39 and 50-59.
TEST(Player, KnockBackCountsPushesAndBlinks) {
    PlayerUnderTest t;
    Player& p = t.player;
    p.setCameraVector({0, 0, -1});
    EXPECT_FALSE(p.updateKnockBack());   // none running
    EXPECT_EQ(p.getKnockBackCount(), 0);
    p.damage(1);
    p.clearStep();
    struct Seen {
        int calls;
        bool dark;
        bool controllable;
    };
    const Seen seen[] = {{1, false, false},  {10, false, false}, {11, true, false},  {20, true, false},
                         {21, false, false}, {31, true, false},  {41, false, false}, {42, false, true},
                         {51, true, true},   {60, true, true},   {61, false, true}};
    int calls = 0;
    for (const Seen& s : seen) {
        while (calls < s.calls) {
            EXPECT_TRUE(p.updateKnockBack());
            ++calls;
        }
        SCOPED_TRACE(s.calls);
        EXPECT_EQ(sameDiffuse(*p.getBodyModel().getMaterial(), paletteMaterial16), s.dark);
        EXPECT_EQ(p.isControllable(), s.controllable);
    }
    EXPECT_TRUE(vectorsNear(p.getStep(), {0, 0, 41 * 0.2}, 1e-12));   // 41 pushes back
    EXPECT_FALSE(p.updateKnockBack());                                // the call at count 61 ends it
    EXPECT_FALSE(p.isKnockedBack());
    EXPECT_EQ(p.getKnockBackCount(), 1);
    EXPECT_TRUE(sameDiffuse(*p.getBodyModel().getMaterial(), paletteMaterial27));
    EXPECT_TRUE(vectorsNear(p.getStep(), {0, 0, 41 * 0.2}, 1e-12));
}

struct KnockBackFrames {
    int damageBeforeCall;   // 1 to 3: which of the frame's three calls first meets the damage
    int startCount;
    int controlFrame;   // frames after the damage's frame
    int endFrame;
};

// The play frame calls updateKnockBack three times, so control comes back 13 or 14 frames after
// the damage and the knock-back ends 20 or 21 frames after it.
TEST(Player, KnockBackFramesAtThreeCallsPerFrame) {
    const KnockBackFrames cases[] = {{1, 0, 13, 20}, {1, 1, 13, 20}, {2, 0, 14, 20},
                                     {2, 1, 13, 20}, {3, 0, 14, 21}, {3, 1, 14, 20}};
    for (const KnockBackFrames& c : cases) {
        SCOPED_TRACE(testing::Message() << "call " << c.damageBeforeCall << ", count " << c.startCount);
        PlayerUnderTest t;
        Player& p = t.player;
        if (c.startCount == 1) {   // an earlier knock-back left its counter at 1
            p.damage(0);
            while (p.updateKnockBack()) {
            }
        }
        ASSERT_EQ(p.getKnockBackCount(), c.startCount);
        int controlFrame = -1, endFrame = -1;
        for (int frame = 0; frame < 30 && endFrame < 0; ++frame) {
            for (int call = 1; call <= 3; ++call) {
                if (frame == 0 && call == c.damageBeforeCall) p.damage(1);
                p.updateKnockBack();
            }
            if (controlFrame < 0 && p.isControllable()) controlFrame = frame;
            if (!p.isKnockedBack()) endFrame = frame;
        }
        EXPECT_EQ(controlFrame, c.controlFrame);
        EXPECT_EQ(endFrame, c.endFrame);
    }
}

// --- fall rescue and hover ---

// Falling from 45 with no floor: the fall grows by 0.1666 per frame up to 3 per frame (28.4886 in
// the first 18 frames), so frame 91 takes the body to -202.4886, below -200; it is lifted by 280,
// hit for 1, and hangs without gravity through 240 counted frames.
TEST(Player, RescueAfterAFall) {
    PlayerInArena arena;
    const Player& p = arena.player;
    const fk_Vector view(0, -0.3, -1);
    for (int frame = 1; frame <= 90; ++frame) arena.frame(view);
    ASSERT_NEAR(p.getPosition().y, 45 - 28.4886 - 72 * 3, 1e-9);
    ASSERT_FALSE(p.isHovering());
    arena.frame(view);
    const double rescued = 45 - 28.4886 - 73 * 3 + 280;
    EXPECT_NEAR(p.getPosition().y, rescued, 1e-9);
    EXPECT_NEAR(p.getAttackHolder().getPosition().y, rescued, 1e-9);
    EXPECT_TRUE(p.isHovering());
    EXPECT_EQ(p.getHp(), 4.0);
    EXPECT_TRUE(p.isKnockedBack());
    EXPECT_TRUE(vectorsNear(p.getVelocity(), {0, 0, 0}, 0));

    for (int frame = 1; frame <= 240; ++frame) {
        arena.frame(view);
        ASSERT_EQ(p.getPosition().y, rescued) << frame;   // hanging; the knock-back pushes sideways
    }
    EXPECT_TRUE(p.isHovering());
    arena.frame(view);   // the 241st count ends the hover: gravity again
    EXPECT_FALSE(p.isHovering());
    EXPECT_NEAR(p.getPosition().y, rescued - 0.1666, 1e-9);
    EXPECT_TRUE(p.isControllable());
}

TEST(Player, HoverEndsOnCancel) {
    PlayerUnderTest t;
    Player& p = t.player;
    EXPECT_FALSE(p.updateHover(Player::kCountHover));
    EXPECT_EQ(p.getHoverCount(), 0);   // counts only while hovering
    *p.getStepPtr() = fk_Vector(0, -300, 0);
    p.applyStep();
    ASSERT_TRUE(p.checkFall());
    EXPECT_TRUE(p.updateHover(Player::kCountHover));
    EXPECT_TRUE(p.updateHover(Player::kCountHover));
    EXPECT_EQ(p.getHoverCount(), 2);
    EXPECT_FALSE(p.updateHover(Player::kCancelHover));
    EXPECT_FALSE(p.isHovering());
    EXPECT_EQ(p.getHoverCount(), 0);
    EXPECT_FALSE(p.checkFall());   // back above -200
}

// --- shadow, drawing, reset ---

TEST(Player, ShadowLiesOnTheFloorPlane) {
    PlayerUnderTest t;
    Player& p = t.player;
    *p.getStepPtr() = fk_Vector(10, -400, -20);
    p.applyStep();
    p.updateShadow();
    EXPECT_TRUE(vectorsNear(p.getShadowModel().getPosition(), {15, 0, -30}));
}

struct DrawCase {
    bool boxShown;
    bool swinging;
    bool alive;
    unsigned int body, blade;
};

TEST(Player, DrawFlags) {
    const DrawCase cases[] = {{true, false, true, 7, 0},
                              {false, false, true, 0, 0},
                              {true, true, true, 7, 7},
                              {false, true, true, 0, 7},
                              {true, true, false, 0, 0}};
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.boxShown << c.swinging << c.alive);
        PlayerUnderTest t;
        Player& p = t.player;
        const unsigned int shadowFlags = p.getShadowModel().getDrawFlags();
        if (!c.boxShown) p.toggleBoxDisplay();
        if (c.swinging) p.startAttack();
        if (!c.alive) p.damage(5);
        p.updateAlive();
        p.updateDrawFlags();
        EXPECT_EQ(p.getBodyModel().getDrawFlags(), c.body);
        EXPECT_EQ(p.getBladeModel().getDrawFlags(), c.blade);
        EXPECT_EQ(p.getShadowModel().getDrawFlags(), shadowFlags);
    }
    PlayerUnderTest t;
    EXPECT_EQ(t.player.getBoxDisplay(), 1.0);
    t.player.toggleBoxDisplay();
    EXPECT_EQ(t.player.getBoxDisplay(), 0.0);
    t.player.toggleBoxDisplay();
    EXPECT_EQ(t.player.getBoxDisplay(), 1.0);
}

// A restart places the body at (0, 30, 0) and clears the game's state, but keeps the speed, the
// views and facing, the gauge, the combo rate, the box display and the directions.
TEST(Player, ResetKeepsSpeedGaugeAndDirections) {
    PlayerUnderTest t;
    Player& p = t.player;
    p.setCameraVector({1, 0, 0});
    p.move(WalkDirection::Forward);
    p.updateFacing();
    p.applyStep();
    p.damage(2);
    p.updateKnockBack();
    jumpWithStep(p, {0.5, 0, 0});
    p.startRecoil();
    p.updateRecoil();
    for (int i = 0; i < 12; ++i) p.fillAnimaGauge();
    p.addCombo();
    p.addCombo();
    p.updateCombo();
    p.startAttack();
    p.updateAttack();
    p.toggleBoxDisplay();
    const fk_Vector velocity = p.getVelocity(), step = p.getStep(), direction = p.getDirection();
    const fk_Vector holderDirection = p.getAttackHolder().getDirection();

    p.reset();
    EXPECT_TRUE(vectorsNear(p.getPosition(), {0, 30, 0}, 0));
    EXPECT_TRUE(vectorsNear(p.getAttackHolder().getPosition(), {0, 30, 0}, 0));
    EXPECT_EQ(p.getHp(), 5.0);
    EXPECT_EQ(p.getHpRate(), 1.0);
    EXPECT_FALSE(p.isAirborne());
    EXPECT_FALSE(p.isRecoiling());
    EXPECT_FALSE(p.isKnockedBack());
    EXPECT_FALSE(p.isHovering());
    EXPECT_FALSE(p.isHitArmed());
    EXPECT_FALSE(p.isNextSwingRequested());
    EXPECT_TRUE(p.isControllable());
    EXPECT_TRUE(p.isAlive());
    EXPECT_EQ(p.getRecoilCount(), 0);
    EXPECT_EQ(p.getKnockBackCount(), 0);
    EXPECT_EQ(p.getHoverCount(), 0);
    EXPECT_EQ(p.getAttackState(), 0);
    EXPECT_EQ(p.getAttackCount(), 0);
    EXPECT_EQ(p.getCombo(), 0);
    EXPECT_EQ(p.getComboTimer(), 0);
    EXPECT_EQ(p.getAttackPower(), 0);

    EXPECT_TRUE(vectorsNear(p.getVelocity(), velocity, 0));
    EXPECT_TRUE(vectorsNear(p.getStep(), step, 0));
    EXPECT_TRUE(vectorsNear(p.getDirection(), direction, 0));
    EXPECT_TRUE(vectorsNear(p.getAttackHolder().getDirection(), holderDirection, 0));
    EXPECT_TRUE(vectorsNear(p.getCameraVector(), {1, 0, 0}, 0));
    EXPECT_TRUE(vectorsNear(p.getFacing(), {1, 0, 0}, 0));
    EXPECT_NEAR(p.getAnimaGauge(), 0.02, 1e-12);
    EXPECT_EQ(p.getAnimaCount(), 0);
    EXPECT_DOUBLE_EQ(p.getComboRate(), 1.2);
    EXPECT_EQ(p.getBoxDisplay(), 0.0);
}

}   // namespace
