// Motion playback: stepping and wrapping, switching, rewinding, the end of one-shot motions and
// the hiding of joint meshes by Hide keys.
#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "characters/character_model.h"
#include "characters/motion_track.h"
#include "kit/scene/model.h"
#include "tests/characters/fkm_fixtures.h"

namespace {

using motion_fixtures::loadCharacter;
using motion_fixtures::writeFixture;

// A version 0.2 motion: parent keys for joint 0, then one block of keys per later joint. Each
// key holds the joint unturned at the height y for its frames, blended by its type.
struct MotionKey {
    double y;
    int frames;
    int type;
};

std::string keyLine(const MotionKey& k) {
    return "1,0,0,0,0," + std::to_string(k.y) + ",0," + std::to_string(k.frames) + "," + std::to_string(k.type) + "\n";
}

// Entry 0 of joints becomes the parent section and each later entry a child block, in order, so
// the block for joint j sits at position j. joints[0] is read without a check, so callers pass at
// least one entry.
std::string motionFile(const std::vector<std::vector<MotionKey>>& joints) {
    std::string text = "FKM_HEADER_0.2\n[PARENT OBJECT KEYFRAME DATA BEGIN]\n";
    for (const MotionKey& k : joints[0]) text += keyLine(k);
    text += "[PARENT OBJECT KEYFRAME DATA END]\n[CHILD OBJECT KEYFRAME DATA BEGIN]\n";
    for (size_t j = 1; j < joints.size(); ++j) {
        text += "[joint BEGIN]\n";
        for (const MotionKey& k : joints[j]) text += keyLine(k);
        text += "[joint END]\n";
    }
    return text + "[CHILD OBJECT KEYFRAME DATA END]\n";
}

// Reads the motion into the model; answers its number.
int addMotion(CharacterModel& model, const std::string& name, const std::vector<std::vector<MotionKey>>& joints) {
    // Taken before reading, so it is the index readFKM gives the motion it appends; the character
    // starts without motions, so the first call answers 0. EXPECT rather than ASSERT, because
    // gtest's ASSERT macros only work in functions returning void.
    const int number = static_cast<int>(model.motions.size());
    EXPECT_TRUE(model.readFKM(writeFixture(name, motionFile(joints)))) << name;
    return number;
}

class Playback : public ::testing::Test {
protected:
    // A fatal failure in SetUp skips the test body, so no test runs on a half-loaded character.
    void SetUp() override { ASSERT_TRUE(loadCharacter(model, 2)); }   // joints 0, 1, 2
    CharacterModel model;
};

TEST_F(Playback, LoopingMotionWrapsAfterOneFramePastItsEnd) {
    // Joint 0: key 0 over 1 frame at height 0, key 1 over 2 frames at height 6: length 3.
    const int m = addMotion(model, "loop.fkm", {{{0, 1, 0}, {6, 2, 0}}});
    // The length is the sum of the frame counts, 1 + 2 = 3.
    ASSERT_EQ(model.motionLength[m], 3);
    struct Step {
        int frame;
        bool done;
        double height;
    };
    // Key 0 covers frame 0 and key 1 frames 1 and 2. Frame 1 is offset 0 of key 1, which still
    // shows key 0's height 0; frame 2 reaches 6. Frames 3 and 4 lie past every key, so the pose
    // stays at 6 and the motion reports done; the step after 4 wraps to 1, not 0.
    const Step steps[] = {
        {1, false, 0}, {2, false, 6}, {3, true, 6}, {4, true, 6}, {1, false, 0}, {2, false, 6},
    };
    for (const Step& s : steps) {
        ASSERT_TRUE(model.advanceMotion(m));
        EXPECT_EQ(model.motionFrame[m], s.frame);
        EXPECT_EQ(model.isMotionDone(m), s.done) << "frame " << s.frame;
        EXPECT_NEAR(model.jointModels[0]->getPosition().y, s.height, 1e-12) << "frame " << s.frame;
        EXPECT_EQ(model.currentMotion, m);
    }
}

TEST_F(Playback, SwitchingRestartsBothMotions) {
    for (int i = 0; i < 5; ++i) addMotion(model, "switch" + std::to_string(i) + ".fkm", {{{0, 10, 0}}});
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(model.advanceMotion(2));
    ASSERT_EQ(model.motionFrame[2], 5);
    // Switching to motion 4 resets the motion it leaves to 0 and starts the new one at 1.
    ASSERT_TRUE(model.advanceMotion(4));
    EXPECT_EQ(model.motionFrame[2], 0);
    EXPECT_EQ(model.motionFrame[4], 1);
    // Switching back starts motion 2 over at 1 instead of resuming at 6, and resets motion 4 in
    // turn.
    ASSERT_TRUE(model.advanceMotion(2));
    EXPECT_EQ(model.motionFrame[2], 1);
    EXPECT_EQ(model.motionFrame[4], 0);
    EXPECT_EQ(model.currentMotion, 2);
}

TEST_F(Playback, BadIndexAndEmptyMotionChangeNothing) {
    const int m = addMotion(model, "short.fkm", {{{4, 4, 0}}});
    const int empty = addMotion(model, "empty.fkm", {{}});
    ASSERT_EQ(model.motionLength[empty], 0);
    ASSERT_TRUE(model.advanceMotion(m));
    const fk_Vector pose = model.jointModels[0]->getPosition();
    // The empty motion has length 0 and 2 is one past the last index; the rest are the int
    // extremes. && skips isMotionDone for the empty motion, so it is checked only for the
    // out-of-range numbers.
    for (int i : {empty, 2, -1, INT_MAX, INT_MIN}) {
        EXPECT_FALSE(model.advanceMotion(i)) << "motion " << i;
        EXPECT_FALSE(i != empty && model.isMotionDone(i)) << "motion " << i;
        model.seekMotion(i, 0);
        model.applyMotionFrame(i, 0);
    }
    EXPECT_EQ(model.currentMotion, m);
    EXPECT_EQ(model.motionFrame, (std::vector<int>{1, 0}));
    EXPECT_TRUE(model.jointModels[0]->getPosition() == pose);
}

TEST_F(Playback, HideKeyHidesItsMeshForExactlyItsFrames) {
    using namespace InterpolationType;
    // Joint 1: frames 0-1 shown, 2-4 hidden, 5-6 shown, length 7. Joint 2: hidden over frames
    // 0-2 and then outside its track, so it stays hidden. Joint 0 has Hide keys too, but its
    // mesh is never touched.
    const int m = addMotion(model, "hide.fkm",
                            {
                                {{0, 3, Hide}},
                                {{0, 2, Linear}, {0, 3, Hide}, {0, 2, Linear}},
                                {{0, 3, Hide}},
                            });
    const int plain = addMotion(model, "plain.fkm", {{{0, 2, 0}}, {{0, 2, 0}}, {{0, 2, 0}}});
    ASSERT_EQ(model.motionLength[m], 7);
    fk_Model* mesh1 = model.meshModels[1];
    fk_Model* mesh2 = model.meshModels[2];
    // Mesh 0 gets the marker 7 so that any write by playback to it would show.
    model.meshModels[0]->setDrawFlags(7);
    mesh1->setDrawFlags(7);   // shown again later, it gets its shape's own flags back
    ASSERT_TRUE(model.jointShown[1] && model.jointShown[2]);

    struct Step {
        int frame;
        unsigned int flags1;
        unsigned int flags2;
    };
    // Joint 1 keeps the 7 set above until its Hide key first hides it at frame 2; from frame 5 it
    // shows again with DrawFaces, its shape's flags. Frames 7 and 8 lie past the end of every
    // track and change nothing, and after the wrap frame 1 keeps DrawFaces.
    const Step steps[] = {
        {1, 7, 0},         {2, 0, 0},         {3, 0, 0},         {4, 0, 0},         {5, DrawFaces, 0},
        {6, DrawFaces, 0}, {7, DrawFaces, 0}, {8, DrawFaces, 0}, {1, DrawFaces, 0}, {2, 0, 0},
    };
    for (const Step& s : steps) {
        ASSERT_TRUE(model.advanceMotion(m));
        ASSERT_EQ(model.motionFrame[m], s.frame);
        EXPECT_EQ(mesh1->getDrawFlags(), s.flags1) << "frame " << s.frame;
        EXPECT_EQ(mesh2->getDrawFlags(), s.flags2) << "frame " << s.frame;
        // jointShown follows the mesh: true exactly when joint 1's flags are nonzero.
        EXPECT_EQ(model.jointShown[1], s.flags1 != 0) << "frame " << s.frame;
        EXPECT_FALSE(model.jointShown[2]) << "frame " << s.frame;
        EXPECT_EQ(model.meshModels[0]->getDrawFlags(), 7u) << "frame " << s.frame;
    }
    // Another motion shows both again, each with its own shape.
    ASSERT_TRUE(model.advanceMotion(plain));
    // After the switch, mesh j carries shape j - 1: mesh 1 shape 0, mesh 2 shape 1.
    EXPECT_EQ(mesh1->getDrawFlags(), static_cast<unsigned int>(DrawFaces));
    EXPECT_EQ(mesh2->getDrawFlags(), static_cast<unsigned int>(DrawFaces));
    EXPECT_EQ(mesh1->getShape(), model.shapes[0]);
    EXPECT_EQ(mesh2->getShape(), model.shapes[1]);
    EXPECT_TRUE(model.jointShown[1] && model.jointShown[2]);
}

TEST_F(Playback, OneShotEndsAndRewindsWithSeek) {
    const int walk = addMotion(model, "walk.fkm", {{{0, 6, 0}}});
    const int swing = addMotion(model, "swing.fkm", {{{0, 1, 0}, {3, 2, 0}}});   // length 3
    ASSERT_TRUE(model.advanceMotion(walk));
    // The first call switches away from walk and lands on frame 1; after the third, frame 3 equals
    // the length and the motion reports done.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(model.isMotionDone(swing)) << "call " << i;
        ASSERT_TRUE(model.advanceMotion(swing));
    }
    EXPECT_TRUE(model.isMotionDone(swing));

    model.seekMotion(swing, 0);   // the game's rewind of a finished one-shot
    EXPECT_FALSE(model.isMotionDone(swing));
    EXPECT_EQ(model.currentMotion, swing);
    ASSERT_TRUE(model.advanceMotion(swing));
    EXPECT_EQ(model.motionFrame[swing], 1);

    // Seeking a motion that is not the current one moves only its position; nothing is posed.
    const fk_Vector pose = model.jointModels[0]->getPosition();
    model.seekMotion(walk, 4);
    EXPECT_EQ(model.motionFrame[walk], 4);
    EXPECT_EQ(model.currentMotion, swing);
    EXPECT_TRUE(model.jointModels[0]->getPosition() == pose);

    struct Seek {
        int frame;
        int stored;
        bool done;
    };
    // A frame above the length 3 is stored as 3, so the motion still reads as done; -1 leaves the
    // stored 3 in place; frames from 0 to 2 are kept as given and clear done.
    const Seek seeks[] = {{3, 3, true}, {4, 3, true}, {-1, 3, true}, {2, 2, false}, {0, 0, false}};
    for (const Seek& s : seeks) {
        model.seekMotion(swing, s.frame);
        EXPECT_EQ(model.motionFrame[swing], s.stored) << "seek " << s.frame;
        EXPECT_EQ(model.isMotionDone(swing), s.done) << "seek " << s.frame;
    }
}

TEST_F(Playback, ApplyMotionFramePosesWithoutMovingThePosition) {
    const int idle = addMotion(model, "idle.fkm", {{{0, 2, 0}}});
    const int lift = addMotion(model, "lift.fkm", {{{8, 4, 0}}, {{0, 1, 0}}, {{0, 1, 0}}});
    ASSERT_TRUE(model.advanceMotion(idle));
    ASSERT_TRUE(model.advanceMotion(lift));
    // Stepping lift and then idle again resets lift to 0 and leaves idle current at frame 1.
    ASSERT_TRUE(model.advanceMotion(idle));
    const fk_Vector before = model.jointModels[0]->getPosition();
    // Key 0 blends from wherever the joint stands, so starting at the origin makes the result a
    // plain fraction of 8.
    model.jointModels[0]->glPlaceAt(0, 0, 0);

    model.applyMotionFrame(lift, 0);   // key 0, offset 0: a quarter of the way to height 8
    EXPECT_NEAR(model.jointModels[0]->getPosition().y, 2.0, 1e-12);
    // Posing leaves every stored frame and the current motion as they were.
    EXPECT_EQ(model.motionFrame, (std::vector<int>{1, 0}));
    EXPECT_EQ(model.currentMotion, idle);

    for (int frame : {5, -1}) {   // past the length, or negative: nothing
        model.jointModels[0]->glPlaceAt(before);
        model.applyMotionFrame(lift, frame);
        EXPECT_TRUE(model.jointModels[0]->getPosition() == before) << "frame " << frame;
    }
}

TEST_F(Playback, LongestMotionStepsPastItsEndWithoutOverflow) {
    const int m = addMotion(model, "endless.fkm", {{{0, INT_MAX, 0}, {1, INT_MAX, 0}}});
    // The length comes out as INT_MAX - 1, so the one step past the end lands exactly on INT_MAX,
    // and the step after that wraps to 1 instead of overflowing.
    ASSERT_EQ(model.motionLength[m], INT_MAX - 1);
    model.seekMotion(m, INT_MAX - 1);
    ASSERT_TRUE(model.advanceMotion(m));
    EXPECT_EQ(model.motionFrame[m], INT_MAX);
    EXPECT_TRUE(model.isMotionDone(m));
    ASSERT_TRUE(model.advanceMotion(m));
    EXPECT_EQ(model.motionFrame[m], 1);
}

TEST(PlaybackEmpty, CharacterWithoutMotionsPlaysNothing) {
    CharacterModel model;
    // With no motions, index 0 is already out of range, so each call is refused or does nothing;
    // motionFrame holds one entry per motion, none here.
    EXPECT_FALSE(model.advanceMotion(0));
    EXPECT_FALSE(model.isMotionDone(0));
    model.seekMotion(0, 0);
    model.applyMotionFrame(0, 0);
    EXPECT_EQ(model.currentMotion, 0);
    EXPECT_TRUE(model.motionFrame.empty());
}

}   // namespace
