#include "game/motion_selection.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "characters/character_model.h"
#include "tests/kit/math_expect.h"
#include "tests/tools/data_folder.h"

namespace {

struct RequestCase {
    int request;
    int expected;
};

TEST(MotionSelection, StartOfFrameKeepsOnlyJumpSwingAndThrow) {
    const RequestCase cases[] = {{-1, 0}, {0, 0}, {1, 0}, {2, 0}, {3, 0},   {4, 0}, {5, 5},
                                 {6, 6},  {7, 7}, {8, 0}, {9, 9}, {10, 10}, {11, 0}};
    for (const RequestCase& c : cases) EXPECT_EQ(startOfFrameRequest(c.request), c.expected) << c.request;
}

TEST(MotionSelection, WalkingDoesNotReplaceAKeptMotion) {
    const RequestCase cases[] = {{0, 3}, {1, 3}, {4, 3}, {5, 5}, {6, 6}, {7, 7}, {9, 9}, {10, 10}};
    for (const RequestCase& c : cases)
        EXPECT_EQ(walkingRequest(c.request, PlayerMotion::WalkRight), c.expected) << c.request;
}

TEST(MotionSelection, LandingEndsOnlyJumpMotions) {
    const RequestCase cases[] = {{5, -1}, {6, -1}, {7, -1}, {0, 0}, {9, 9}, {10, 10}, {11, 11}, {-1, -1}};
    for (const RequestCase& c : cases) EXPECT_EQ(landingRequest(c.request), c.expected) << c.request;
}

TEST(MotionSelection, JumpPhasesFollowTheVerticalStep) {
    struct Case {
        int request;
        double stepY;
        int expected;
    };
    const Case cases[] = {
        {5, 4.0, 5},                     // rising fast
        {5, 0.99, 6},                    // the rise slows: spin
        {5, 1.0, 5},                     // exactly 1.0 is not below
        {5, -0.2, 7},                    // rise turned straight into a fall
        {6, -0.1, 6},                    // -0.1 is not below -0.1
        {6, -0.11, 7},  {-1, -2.0, 7},   // a fall replaces holding, standing, the empty swing and knock-back
        {0, -2.0, 7},   {8, -2.0, 7},  {11, -2.0, 7}, {9, -2.0, 9},   // but not a swing or a throw
        {10, -2.0, 10}, {0, 0.0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(jumpPhaseRequest(c.request, c.stepY), c.expected) << c.request << " at " << c.stepY;
}

TEST(MotionSelection, EnemyRequestFromItsState) {
    struct Case {
        int request, state, expected;
    };
    // Rest -1, Rise 0, Sway 1, Wait 2, Dive 3, VolleyFlat 4, VolleyUpright 5, VolleyMixed 6.
    const Case cases[] = {{0, 2, 1},  {1, 3, 2}, {2, 4, 3}, {2, 5, 3}, {2, 6, 2},
                          {2, -1, 2}, {2, 0, 2}, {2, 1, 2}, {3, 1, 3}, {0, 6, 0}};
    for (const Case& c : cases) EXPECT_EQ(enemyRequestFromState(c.request, c.state), c.expected);
}

TEST(MotionSelection, CharactersStandAtTheBottomOfTheirBodies) {
    CharacterModel player, enemy;
    placePlayerCharacter(player, {10, 22.5, -30}, {0, 0, 1});
    placeEnemyCharacter(enemy, {0, 300, -180}, {1, 0, 0});
    EXPECT_TRUE(vectorsNear(player.root.getPosition(), {10, 0, -30}));
    EXPECT_TRUE(vectorsNear(player.root.getDirection(), {0, 0, 1}));
    EXPECT_TRUE(vectorsNear(enemy.root.getPosition(), {0, 240, -180}));
    EXPECT_TRUE(vectorsNear(enemy.root.getDirection(), {1, 0, 0}));
}

// The real swordsman and rock creature with their motions, read from the data folder.
class MotionPlayback : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(player.readMQO(dataPath("vevodi/vevodi.mqo")));
        ASSERT_TRUE(player.readFKC(dataPath("vevodi/vevodi_setup.fkc")));
        for (const char* file : {"neutralpose", "walk_front", "walk_back", "walk_right", "walk_left", "jump_rize",
                                 "jump_spin", "jump_fall", "attack01", "attack01", "throw", "damage"})
            ASSERT_TRUE(player.readFKM(dataPath(std::string("vevodi/vevodi_") + file + ".fkm")));
        ASSERT_TRUE(enemy.readMQO(dataPath("dadizid/DadIzid_third.mqo")));
        ASSERT_TRUE(enemy.readFKC(dataPath("dadizid/dadizid.fkc")));
        for (const char* file : {"neutralpose", "jojo01", "jojo01_roop", "jojo01_back"})
            ASSERT_TRUE(enemy.readFKM(dataPath(std::string("dadizid/dadizid_") + file + ".fkm")));
    }
    CharacterModel player, enemy;
};

// The empty swing runs once: every frame of it plays, then it is rewound with nothing played
// and the request gives way to -1.
TEST_F(MotionPlayback, AOneShotMotionEndsInMinusOne) {
    int request = PlayerMotion::EmptySwing;
    const int length = player.motionLength[PlayerMotion::EmptySwing];
    ASSERT_GT(length, 1);
    for (int frame = 1; frame <= length; ++frame) {
        playPlayerMotion(player, request);
        ASSERT_EQ(request, PlayerMotion::EmptySwing);
        EXPECT_EQ(player.motionFrame[PlayerMotion::EmptySwing], frame);
    }
    EXPECT_TRUE(player.isMotionDone(PlayerMotion::EmptySwing));
    playPlayerMotion(player, request);
    EXPECT_EQ(request, PlayerMotion::HoldPose);
    EXPECT_EQ(player.motionFrame[PlayerMotion::EmptySwing], 0);
    // -1 plays nothing: every frame counter stays.
    const std::vector<int> before = player.motionFrame;
    playPlayerMotion(player, request);
    EXPECT_EQ(player.motionFrame, before);
}

// The two reads of the attack file are two motions with counters of their own.
TEST_F(MotionPlayback, BothSwingsCountTheirOwnFrames) {
    int swing = PlayerMotion::Swing;
    for (int i = 0; i < 3; ++i) playPlayerMotion(player, swing);
    EXPECT_EQ(player.motionFrame[PlayerMotion::Swing], 3);
    EXPECT_EQ(player.motionFrame[PlayerMotion::EmptySwing], 0);
    EXPECT_EQ(player.motionLength[PlayerMotion::Swing], player.motionLength[PlayerMotion::EmptySwing]);
}

// Walking loops on past its end: it plays on every frame, stays the request, and after one frame
// past its end starts again from its first frame, never rewound to 0 as a motion that runs once.
TEST_F(MotionPlayback, ALoopingMotionGoesOn) {
    int request = PlayerMotion::WalkFront;
    const int length = player.motionLength[PlayerMotion::WalkFront];
    ASSERT_GT(length, 1);
    for (int frame = 1; frame <= 3 * (length + 1); ++frame) {
        playPlayerMotion(player, request);
        ASSERT_EQ(request, PlayerMotion::WalkFront);
        ASSERT_EQ(player.currentMotion, PlayerMotion::WalkFront);
        ASSERT_EQ(player.motionFrame[PlayerMotion::WalkFront], (frame - 1) % (length + 1) + 1) << "frame " << frame;
    }
}

// A throw made while the throw runs starts it again from its first frame.
TEST_F(MotionPlayback, AThrowRestartsAtOnce) {
    int request = PlayerMotion::Throw;
    for (int i = 0; i < 5; ++i) playPlayerMotion(player, request);
    ASSERT_EQ(player.motionFrame[PlayerMotion::Throw], 5);
    restartThrowMotion(player);
    EXPECT_EQ(player.motionFrame[PlayerMotion::Throw], 1);
    EXPECT_EQ(player.currentMotion, PlayerMotion::Throw);
}

// The enemy's landing motion plays once, then it stands.
TEST_F(MotionPlayback, TheEnemysLandingMotionGivesWayToStanding) {
    int request = EnemyMotion::Landed;
    const int length = enemy.motionLength[EnemyMotion::Landed];
    for (int frame = 0; frame < length; ++frame) playEnemyMotion(enemy, request);
    EXPECT_EQ(request, EnemyMotion::Landed);
    playEnemyMotion(enemy, request);
    EXPECT_EQ(request, EnemyMotion::Stand);
    EXPECT_EQ(enemy.motionFrame[EnemyMotion::Landed], 0);
    playEnemyMotion(enemy, request);
    EXPECT_EQ(enemy.currentMotion, EnemyMotion::Stand);
}

// With a motion file missing, the later numbers shift down and the throw's fixed number 10 names
// no motion: the request stays (it is kept from frame to frame) and the character holds its pose
// until another request replaces it.
TEST(MotionSelectionWithFailedFiles, ANumberNamingNoMotionHoldsThePose) {
    CharacterModel player;
    ASSERT_TRUE(player.readMQO(dataPath("vevodi/vevodi.mqo")));
    ASSERT_TRUE(player.readFKC(dataPath("vevodi/vevodi_setup.fkc")));
    for (const char* file : {"neutralpose", "walk_front", "walk_back", "walk_right", "walk_left", "jump_rize",
                             "jump_spin", "jump_fall", "attack01", "attack01"})
        ASSERT_TRUE(player.readFKM(dataPath(std::string("vevodi/vevodi_") + file + ".fkm")));
    ASSERT_EQ(player.motions.size(), 10u);   // throw and damage missing

    int request = PlayerMotion::Stand;
    playPlayerMotion(player, request);
    const int frameBefore = player.motionFrame[PlayerMotion::Stand];
    request = PlayerMotion::Throw;
    for (int frame = 0; frame < 100; ++frame) {
        request = startOfFrameRequest(request);
        playPlayerMotion(player, request);
        ASSERT_EQ(request, PlayerMotion::Throw);
    }
    EXPECT_EQ(player.currentMotion, PlayerMotion::Stand);
    EXPECT_EQ(player.motionFrame[PlayerMotion::Stand], frameBefore);
    // A jump replaces it.
    request = PlayerMotion::JumpRise;
    playPlayerMotion(player, request);
    EXPECT_EQ(player.currentMotion, PlayerMotion::JumpRise);
}

}   // namespace
