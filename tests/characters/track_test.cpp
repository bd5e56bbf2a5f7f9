// Keyframe tracks: key search, frame sums, insertion, blends and the posing of one joint model.
#include <climits>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "characters/motion_track.h"
#include "kit/scene/model.h"

namespace {

constexpr double kPi = 3.141592653589793;
// Tolerance for each vector component and quaternion part.
constexpr double kTol = 1e-9;

double degrees(double d) { return d * kPi / 180.0; }

// A turn by a about the up axis (+y), as a unit quaternion.
fk_Quaternion turnY(double a) { return fk_Quaternion(std::cos(a / 2), 0.0, std::sin(a / 2), 0.0); }

// Where the default direction (0, 0, -1) points after a turn by a about +y.
fk_Vector lookAfterTurnY(double a) { return fk_Vector(-std::sin(a), 0.0, -std::cos(a)); }

// Compares component by component, so a failure names the axis that is off.
void expectNear(const fk_Vector& actual, const fk_Vector& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, kTol) << what;
    EXPECT_NEAR(actual.y, expected.y, kTol) << what;
    EXPECT_NEAR(actual.z, expected.z, kTol) << what;
}

struct Pose {
    fk_Vector direction, up, position, scale;
};

Pose poseOf(const fk_Model& model) {
    return {model.getDirection(), model.getUpVector(), model.getPosition(), model.getScale()};
}

void expectPose(const fk_Model& model, const Pose& expected, const char* what) {
    const Pose actual = poseOf(model);
    expectNear(actual.direction, expected.direction, what);
    expectNear(actual.up, expected.up, what);
    expectNear(actual.position, expected.position, what);
    expectNear(actual.scale, expected.scale, what);
}

// Puts a model in an odd pose that no track of these tests produces, to see that it stays.
void placeOdd(fk_Model& model) {
    // Faces +x with +z up; a turn about +y keeps the up vector at +y, so this pose differs from
    // any a track here could produce.
    model.glVec(1.0, 0.0, 0.0);
    model.glUpvec(0.0, 0.0, 1.0);
    model.glPlaceAt(-5.0, 6.0, -7.0);
    model.setScale(0.5, 0.25, 2.0);
}

// Two keys of 4 frames each. Key 0: a quarter turn, at (4, 0, 0), scale 3. Key 1: a half turn,
// at (4, 8, 0), scale (3, 3, 7).
MotionTrack twoKeyTrack(int type0, int type1) {
    // -1 appends, so key 0 spans frames 0 to 3, key 1 frames 4 to 7, and the track is 8 frames
    // long.
    MotionTrack track;
    track.insertKey(turnY(degrees(90)), fk_Vector(4, 0, 0), fk_Vector(3, 3, 3), 4, type0, -1);
    track.insertKey(turnY(degrees(180)), fk_Vector(4, 8, 0), fk_Vector(3, 3, 7), 4, type1, -1);
    return track;
}

// --- key search and frame sums ---

TEST(TrackKeySearch, FindsKeyAndOffsetOrWritesNothing) {
    MotionTrack track;   // keys of 3, 0 and 3 frames: the empty key is never current
    for (int f : {3, 0, 3}) track.insertKeyUnitScale(fk_Quaternion(1, 0, 0, 0), fk_Vector(), f, 0, -1);

    struct Case {
        int frame;
        bool found;
        int key;
        int offset;
    };
    // Key 0 holds frames 0 to 2 and key 2 frames 3 to 5, with the offset counted from the key's
    // start. Frames from 6 on and negative frames are refused and leave both outputs at -7.
    const Case cases[] = {
        {0, true, 0, 0},    {2, true, 0, 2},      {3, true, 2, 0},     {5, true, 2, 2},
        {6, false, -7, -7}, {100, false, -7, -7}, {-1, false, -7, -7},
    };
    for (const Case& c : cases) {
        int key = -7, offset = -7;
        EXPECT_EQ(track.findKey(c.frame, key, offset), c.found) << "frame " << c.frame;
        EXPECT_EQ(key, c.key) << "frame " << c.frame;
        EXPECT_EQ(offset, c.offset) << "frame " << c.frame;
    }
}

TEST(TrackKeySearch, EmptyAndZeroLengthTracksHoldNoFrame) {
    MotionTrack empty, zeros;
    zeros.insertKeyUnitScale(fk_Quaternion(1, 0, 0, 0), fk_Vector(), 0, 0, -1);
    zeros.insertKeyUnitScale(fk_Quaternion(1, 0, 0, 0), fk_Vector(), 0, 0, -1);
    // Zero-length keys hold no frame, so this track acts like the empty one.
    for (const MotionTrack* track : {&empty, &zeros}) {
        int key = -7, offset = -7;
        EXPECT_EQ(track->totalFrames(-1), 0);
        EXPECT_FALSE(track->findKey(0, key, offset));
        EXPECT_EQ(key, -7);
        EXPECT_EQ(offset, -7);

        fk_Model joint;
        placeOdd(joint);
        const Pose before = poseOf(joint);
        EXPECT_EQ(track->applyFrame(0, &joint), 0);
        expectPose(joint, before, "untouched");
    }
}

TEST(TrackFrameSums, PrefixSumsByKeyIndex) {
    MotionTrack track;
    for (int f : {5, 7, 11}) track.insertKeyUnitScale(fk_Quaternion(1, 0, 0, 0), fk_Vector(), f, 0, -1);

    struct Case {
        int n;
        int total;
    };
    // totalFrames(n) sums keys 0 to n: 5, then 5 + 7 = 12, then 23. -1 and any n past the last key
    // give the whole sum; n below -1 gives 0.
    const Case cases[] = {{-1, 23}, {0, 5}, {1, 12}, {2, 23}, {3, 23}, {-2, 0}, {INT_MIN, 0}};
    for (const Case& c : cases) EXPECT_EQ(track.totalFrames(c.n), c.total) << "n " << c.n;
}

TEST(TrackFrameSums, HugeFrameCountsNeitherWrapNorLoseKeys) {
    MotionTrack track;
    track.insertKeyUnitScale(fk_Quaternion(1, 0, 0, 0), fk_Vector(), INT_MAX, 0, -1);
    track.insertKeyUnitScale(fk_Quaternion(1, 0, 0, 0), fk_Vector(), INT_MAX, 0, -1);
    // INT_MAX + INT_MAX stops at INT_MAX instead of wrapping negative.
    EXPECT_EQ(track.totalFrames(-1), INT_MAX);
    EXPECT_EQ(track.totalFrames(0), INT_MAX);

    int key = -7, offset = -7;
    ASSERT_TRUE(track.findKey(INT_MAX - 1, key, offset));
    EXPECT_EQ(key, 0);
    EXPECT_EQ(offset, INT_MAX - 1);
    // Key 1 still starts at INT_MAX, so that frame finds it at offset 0 instead of losing it.
    ASSERT_TRUE(track.findKey(INT_MAX, key, offset));
    EXPECT_EQ(key, 1);
    EXPECT_EQ(offset, 0);

    MotionTrack negative;   // sums of very negative counts stop at INT_MIN
    negative.insertKeyUnitScale(fk_Quaternion(1, 0, 0, 0), fk_Vector(), INT_MIN, 0, -1);
    negative.insertKeyUnitScale(fk_Quaternion(1, 0, 0, 0), fk_Vector(), INT_MIN, 0, -1);
    EXPECT_EQ(negative.totalFrames(-1), INT_MIN);
    // A negative total holds no frame, so frame 0 is not found.
    EXPECT_FALSE(negative.findKey(0, key, offset));
}

TEST(TrackFrameSums, NegativeCountsFollowTheArithmetic) {
    MotionTrack track;   // running sums 5, 2, 6
    for (int f : {5, -3, 4}) track.insertKeyUnitScale(fk_Quaternion(1, 0, 0, 0), fk_Vector(), f, 0, -1);
    EXPECT_EQ(track.totalFrames(-1), 6);
    int key = -7, offset = -7;
    // Key 0 spans 0 to 4, key 1 nothing, and key 2 starts at 2 and spans 2 to 5: frame 5 falls
    // only in key 2, at offset 5 - 2 = 3.
    ASSERT_TRUE(track.findKey(5, key, offset));
    EXPECT_EQ(key, 2);
    EXPECT_EQ(offset, 3);
    // Frame 4 lies in both key 0 and key 2; the first key that holds it wins.
    ASSERT_TRUE(track.findKey(4, key, offset));
    EXPECT_EQ(key, 0);
    EXPECT_EQ(offset, 4);
}

// --- insertion ---

TEST(TrackInsertion, IndexPlacesTheKeyInAllFiveSequences) {
    MotionTrack track = twoKeyTrack(0, 0);
    // Index 0 puts the new key in front of frames, types, rotations, positions and scales alike,
    // so all five keep one length and each old key moves up one.
    track.insertKey(fk_Quaternion(0, 1, 0, 0), fk_Vector(9, 9, 9), fk_Vector(2, 2, 2), 6, 3, 0);
    ASSERT_EQ(track.keyCount(), 3);
    ASSERT_EQ(track.rotations.size(), 3u);
    ASSERT_EQ(track.positions.size(), 3u);
    ASSERT_EQ(track.scales.size(), 3u);
    ASSERT_EQ(track.types.size(), 3u);
    EXPECT_EQ(track.frames[0], 6);
    EXPECT_EQ(track.types[0], 3);
    EXPECT_TRUE(track.rotations[0] == fk_Quaternion(0, 1, 0, 0));
    EXPECT_TRUE(track.positions[0] == fk_Vector(9, 9, 9));
    EXPECT_TRUE(track.scales[0] == fk_Vector(2, 2, 2));
    EXPECT_TRUE(track.positions[1] == fk_Vector(4, 0, 0));   // the old key 0 moved up
    EXPECT_TRUE(track.positions[2] == fk_Vector(4, 8, 0));

    // Index 2 inserts before the key at 2; insertKeyUnitScale stores a scale of (1, 1, 1).
    track.insertKeyUnitScale(fk_Quaternion(1, 0, 0, 0), fk_Vector(1, 2, 3), 2, 1, 2);
    ASSERT_EQ(track.keyCount(), 4);
    EXPECT_TRUE(track.positions[2] == fk_Vector(1, 2, 3));
    EXPECT_TRUE(track.scales[2] == fk_Vector(1, 1, 1));
    EXPECT_TRUE(track.positions[3] == fk_Vector(4, 8, 0));

    for (int index : {4, 5, -2}) {   // the key count itself and beyond, and below -1
        // Only -1 appends: 4, the key count, is refused like every other index outside 0 to 3, and
        // nothing is added.
        track.insertKeyUnitScale(fk_Quaternion(1, 0, 0, 0), fk_Vector(), 1, 0, index);
        EXPECT_EQ(track.keyCount(), 4) << "index " << index;
        EXPECT_EQ(track.rotations.size(), 4u) << "index " << index;
    }

    track.clear();
    EXPECT_EQ(track.keyCount(), 0);
    EXPECT_TRUE(track.rotations.empty() && track.types.empty() && track.positions.empty() && track.scales.empty());
}

// --- blends ---

TEST(TrackBlends, VectorBlendsAtOneHalf) {
    const fk_Vector a(0, 0, 0), b(8, 16, -8);
    struct Case {
        int type;
        double weight;
    };   // weight of b; a has 1 - weight
    // At t = 1/2, Linear and Sine weigh half, EaseIn 1/8, EaseOut 7/8, and Hold and Hide jump to
    // b; types outside 0 to 5 give the zero vector.
    const Case cases[] = {
        {InterpolationType::Linear, 0.5},
        {InterpolationType::Sine, 0.5},
        {InterpolationType::EaseIn, 0.125},
        {InterpolationType::EaseOut, 0.875},
        {InterpolationType::Hold, 1.0},
        {InterpolationType::Hide, 1.0},
        {6, 0.0},
        {-1, 0.0},
    };
    for (const Case& c : cases) {
        // Starting at (1, 1, 1) rather than the origin keeps the zero vector of an unknown type
        // apart from a blend of weight 0.
        const fk_Vector v = MotionTrack::interpolateVector(a + fk_Vector(1, 1, 1), b, 0.5, c.type);
        const fk_Vector expected =
            c.type > 5 || c.type < 0 ? fk_Vector(0, 0, 0) : fk_Vector(1, 1, 1) * (1 - c.weight) + b * c.weight;
        expectNear(v, expected, ("type " + std::to_string(c.type)).c_str());
    }
    // Sine eases: a quarter of the way in, it has covered sin^2(pi/8) = (1 - cos(pi/4)) / 2.
    const fk_Vector quarter = MotionTrack::interpolateVector(a, b, 0.25, InterpolationType::Sine);
    EXPECT_NEAR(quarter.x, 8 * (1 - std::sqrt(0.5)) / 2, kTol);
    // Equal ends give a for every type, also one outside the table.
    for (int type : {0, 3, 4, 9}) expectNear(MotionTrack::interpolateVector(b, b, 0.3, type), b, "equal ends");
}

TEST(TrackBlends, RotationBlendsAtOneHalf) {
    const fk_Quaternion a = turnY(0), b = turnY(degrees(160));
    struct Case {
        int type;
        double turn;
    };   // degrees the blend has turned
    // The weights of the vector blends reappear as fractions of the 160 degree turn: 80 for half,
    // 20 for 1/8, 140 for 7/8, 160 for a jump to b.
    const Case cases[] = {
        {InterpolationType::Linear, 80},   {InterpolationType::Sine, 80},  {InterpolationType::EaseIn, 20},
        {InterpolationType::EaseOut, 140}, {InterpolationType::Hold, 160}, {InterpolationType::Hide, 160},
    };
    for (const Case& c : cases) {
        const fk_Quaternion q = MotionTrack::interpolateRotation(a, b, 0.5, c.type);
        const fk_Quaternion expected = turnY(degrees(c.turn));
        EXPECT_NEAR(q.s, expected.s, kTol) << "type " << c.type;
        expectNear(q.v, expected.v, ("type " + std::to_string(c.type)).c_str());
    }
    // Unknown types give the zero quaternion, not a unit one, unless both ends are equal, as type
    // 7 below shows.
    for (int type : {6, -1}) {
        const fk_Quaternion q = MotionTrack::interpolateRotation(a, b, 0.5, type);
        EXPECT_EQ(q.s, 0.0);
        EXPECT_TRUE(q.v.isZero());
    }
    const fk_Quaternion same = MotionTrack::interpolateRotation(b, b, 0.5, 7);
    EXPECT_NEAR(same.s, b.s, kTol);
    expectNear(same.v, b.v, "equal ends");
}

// --- posing a joint ---

// Each case starts from a fresh joint at the kit's default pose (unturned, origin, scale 1).
TEST(TrackPosing, TwoLinearKeysOfFourFrames) {
    const MotionTrack track = twoKeyTrack(InterpolationType::Linear, InterpolationType::Linear);
    struct Case {
        int frame;
        double turn;
        fk_Vector position;
        fk_Vector scale;
    };
    // Offset o blends turn and position at (o + 1) / frames but scale at o / frames. Frame 0: a
    // quarter of 90 is 22.5 and of x = 4 is 1, and scale has weight 0. Frame 5: offset 1 gives
    // 2/4, 135 degrees and y = 4, and a quarter of the way from scale 3 to 7 is 4. Offset 0 of key
    // 1 shows key 0 exactly, scale included.
    const Case cases[] = {
        {0, 22.5, {1, 0, 0}, {1, 1, 1}},       // a quarter from the joint's pose; scale stays
        {3, 90, {4, 0, 0}, {2.5, 2.5, 2.5}},   // on key 0; scale three quarters of the way
        {4, 90, {4, 0, 0}, {3, 3, 3}},         // key 0 exactly
        {5, 135, {4, 4, 0}, {3, 3, 4}},        // halfway to key 1; scale a quarter
        {7, 180, {4, 8, 0}, {3, 3, 6}},        // on key 1; scale three quarters
    };
    for (const Case& c : cases) {
        fk_Model joint;
        const std::string what = "frame " + std::to_string(c.frame);
        EXPECT_EQ(track.applyFrame(c.frame, &joint), 1) << what;
        // Turns about +y leave the up vector at +y.
        expectPose(joint, {lookAfterTurnY(degrees(c.turn)), {0, 1, 0}, c.position, c.scale}, what.c_str());
    }
    fk_Model joint;
    placeOdd(joint);
    const Pose before = poseOf(joint);
    // Frame 8 lies past the 8 frames, so 0 comes back and the odd pose stays.
    EXPECT_EQ(track.applyFrame(8, &joint), 0);
    expectPose(joint, before, "past the end");
}

TEST(TrackPosing, KeyZeroBlendsOnFromWhereverTheJointStands) {
    const MotionTrack track = twoKeyTrack(InterpolationType::Linear, InterpolationType::Linear);
    fk_Model joint;
    // Scale 5 shows that frame 0, with scale weight 0, leaves the scale untouched.
    joint.setScale(5, 5, 5);
    // Key 0 blends from the joint's current pose, so each call covers a fraction of the gap that
    // is left.
    ASSERT_EQ(track.applyFrame(0, &joint), 1);
    ASSERT_EQ(track.applyFrame(0, &joint), 1);   // again a quarter of what is left
    expectPose(joint, {lookAfterTurnY(degrees(22.5 + 67.5 / 4)), {0, 1, 0}, {1.75, 0, 0}, {5, 5, 5}}, "twice frame 0");
    ASSERT_EQ(track.applyFrame(2, &joint), 1);   // three quarters of what is left; scale half
    // Frame 2 is offset 2: turn and position cover 3/4 of the remaining 50.625 degrees and 2.25
    // along x, and scale goes 2/4 of the way from 5 to 3, giving 4.
    expectPose(joint,
               {lookAfterTurnY(degrees(39.375 + 50.625 * 0.75)), {0, 1, 0}, {1.75 + 2.25 * 0.75, 0, 0}, {4, 4, 4}},
               "then frame 2");
}

// Frame 5 blends key 0 toward key 1 at 2/4 for rotation and position, 1/4 for the scale.
TEST(TrackPosing, SegmentTypeDecidesTheBlendAndTheHideResult) {
    const double sineQuarter = (1 - std::sqrt(0.5)) / 2;   // sin^2(pi/8)
    struct Case {
        int type;
        int result;
        double turn;
        double height;
        double depthScale;
    };
    // Turn and height blend at 2/4, scale at 1/4. EaseIn covers 1/8 and 1/64 of the gap, EaseOut
    // 7/8 and 37/64: y = 8 * 7/8 = 7 and z scale 3 + 4 * 37/64. Hold and Hide both land on key 1;
    // Hide differs only in answering -1.
    const Case cases[] = {
        {InterpolationType::Linear, 1, 135, 4, 4},
        {InterpolationType::Sine, 1, 135, 4, 3 + 4 * sineQuarter},
        {InterpolationType::EaseIn, 1, 90 + 90.0 / 8, 1, 3 + 4.0 / 64},
        {InterpolationType::EaseOut, 1, 90 + 90 * 7.0 / 8, 7, 3 + 4 * 37.0 / 64},
        {InterpolationType::Hold, 1, 180, 8, 7},
        {InterpolationType::Hide, -1, 180, 8, 7},
    };
    for (const Case& c : cases) {
        const MotionTrack track = twoKeyTrack(InterpolationType::Linear, c.type);
        fk_Model joint;
        const std::string what = "type " + std::to_string(c.type);
        EXPECT_EQ(track.applyFrame(5, &joint), c.result) << what;
        expectPose(joint, {lookAfterTurnY(degrees(c.turn)), {0, 1, 0}, {4, c.height, 0}, {3, 3, c.depthScale}},
                   what.c_str());
    }
}

TEST(TrackPosing, HideKeyAnswersAtEveryOffsetAndKeyZeroStillBlendsLinearly) {
    const MotionTrack hideSecond = twoKeyTrack(InterpolationType::Linear, InterpolationType::Hide);
    const MotionTrack hideFirst = twoKeyTrack(InterpolationType::Hide, InterpolationType::Linear);
    for (int frame = 0; frame < 8; ++frame) {
        fk_Model a, b;
        // A Hide key answers -1 at each of its offsets, offset 0 included, and the Linear key
        // answers 1 at each of its own.
        EXPECT_EQ(hideSecond.applyFrame(frame, &a), frame < 4 ? 1 : -1) << "frame " << frame;
        EXPECT_EQ(hideFirst.applyFrame(frame, &b), frame < 4 ? -1 : 1) << "frame " << frame;
    }
    // A Hide key 0 still turns and moves linearly; only its scale jumps to the key.
    fk_Model joint;
    EXPECT_EQ(hideFirst.applyFrame(1, &joint), -1);
    // Frame 1 is offset 1, so 2/4 of 90 degrees and of x = 4; the scale takes the key's 3 at once,
    // where a Linear key 0 would give 1.5.
    expectPose(joint, {lookAfterTurnY(degrees(45)), {0, 1, 0}, {2, 0, 0}, {3, 3, 3}}, "hide key 0");
    // Offset 0 of a Hide segment still shows the previous key.
    fk_Model shown;
    EXPECT_EQ(hideSecond.applyFrame(4, &shown), -1);
    expectPose(shown, {lookAfterTurnY(degrees(90)), {0, 1, 0}, {4, 0, 0}, {3, 3, 3}}, "offset 0");
}

TEST(TrackPosing, UnknownTypeKeepsTurnAndScaleAndPlacesAtOrigin) {
    const MotionTrack track = twoKeyTrack(InterpolationType::Linear, 7);
    fk_Model joint;
    placeOdd(joint);
    const Pose before = poseOf(joint);
    // Frame 6 is offset 2 of the type 7 key: turn and scale stay as they were, but the joint is
    // placed at the origin.
    EXPECT_EQ(track.applyFrame(6, &joint), 1);
    expectPose(joint, {before.direction, before.up, {0, 0, 0}, before.scale}, "type 7");

    fk_Model atZero;   // offset 0 still shows key 0 exactly
    EXPECT_EQ(track.applyFrame(4, &atZero), 1);
    expectPose(atZero, {lookAfterTurnY(degrees(90)), {0, 1, 0}, {4, 0, 0}, {3, 3, 3}}, "offset 0");

    MotionTrack sameScale;   // equal ends take the key's value even with an unknown type
    sameScale.insertKey(turnY(0), fk_Vector(1, 0, 0), fk_Vector(2, 2, 2), 2, 0, -1);
    sameScale.insertKey(turnY(degrees(90)), fk_Vector(1, 0, 0), fk_Vector(2, 2, 2), 2, 7, -1);
    fk_Model other;
    placeOdd(other);
    const Pose odd = poseOf(other);
    // Positions and scales agree across the keys, so they are set; the rotations differ, so the
    // odd turn stays.
    EXPECT_EQ(sameScale.applyFrame(3, &other), 1);
    expectPose(other, {odd.direction, odd.up, {1, 0, 0}, {2, 2, 2}}, "equal ends");
}

TEST(TrackPosing, KeysTurnByTheirRotationWhateverItsLength) {
    struct Case {
        fk_Quaternion rotation;
        double turn;
    };   // degrees about the up axis
    // The turn depends only on the rotation's direction, not its length: (0, 0, 2, 0) is a half
    // turn, (5, 0, 0, 0) none, equal s and y a quarter turn at any size, and s = -1 with y = 1
    // three quarters.
    const Case cases[] = {
        {{0, 0, 2, 0}, 180},      {{5, 0, 0, 0}, 0},    {{1e-160, 0, 1e-160, 0}, 90},
        {{3e60, 0, 3e60, 0}, 90}, {{-1, 0, 1, 0}, 270},
    };
    for (const Case& c : cases) {
        MotionTrack track;   // one key of one frame: frame 0 reaches it
        // One key of one frame: frame 0 is offset 0 with weight 1/1, so the joint lands on the
        // key.
        track.insertKeyUnitScale(c.rotation, fk_Vector(), 1, InterpolationType::Linear, -1);
        fk_Model joint;
        const std::string what = "turn " + std::to_string(c.turn);
        ASSERT_EQ(track.applyFrame(0, &joint), 1) << what;
        expectPose(joint, {lookAfterTurnY(degrees(c.turn)), {0, 1, 0}, {0, 0, 0}, {1, 1, 1}}, what.c_str());
    }
}

TEST(TrackPosing, ZeroLengthKeyIsTheStartOfTheNextSegment) {
    MotionTrack track;   // 3, 0, 3 frames; positions along x
    track.insertKeyUnitScale(turnY(0), fk_Vector(3, 0, 0), 3, 0, -1);
    track.insertKeyUnitScale(turnY(0), fk_Vector(10, 0, 0), 0, 0, -1);
    track.insertKeyUnitScale(turnY(0), fk_Vector(13, 0, 0), 3, 0, -1);
    struct Case {
        int frame;
        double x;
    };
    // Frame 2 is offset 2 of key 0, weight 3/3, x = 3. Frame 3 is offset 0 of key 2 and shows the
    // zero-length key 1 at x = 10, not key 0; frames 4 and 5 cover 2/3 and 3/3 of the way from 10
    // to 13, giving 12 and 13.
    const Case cases[] = {{2, 3}, {3, 10}, {4, 12}, {5, 13}};
    for (const Case& c : cases) {
        fk_Model joint;
        EXPECT_EQ(track.applyFrame(c.frame, &joint), 1) << "frame " << c.frame;
        EXPECT_NEAR(joint.getPosition().x, c.x, kTol) << "frame " << c.frame;
    }
}

}   // namespace
