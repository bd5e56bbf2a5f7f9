// FKM motion files of the three versions: blocks and markers, key fields, motion length and
// numbering, and the files that must add nothing.
#include <cfloat>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "characters/character_model.h"
#include "characters/motion_track.h"
#include "kit/message.h"
#include "tests/characters/fkm_fixtures.h"

namespace {

using motion_fixtures::loadCharacter;
using motion_fixtures::writeFixture;

// Rotations are compared within this tolerance because version 0.3 builds them from angles through
// sines and cosines, so a quarter turn gives values such as 6e-17 where the expected is 0;
// positions, scales, frames and types are parsed straight from text and are compared exactly.
constexpr double kTol = 1e-12;
// The sine and cosine of a quarter of pi: a turn of -pi/2 about y becomes (cos(-pi/4); 0,
// sin(-pi/4), 0), which is (kHalfRoot; 0, -kHalfRoot, 0).
const double kHalfRoot = std::sqrt(0.5);

// One expected key, holding at a single index what MotionTrack keeps in its parallel rotations,
// positions, scales, frames and types arrays.
struct Key {
    fk_Quaternion rotation;
    fk_Vector position;
    fk_Vector scale;
    int frames;
    int type;
};

// The ASSERT_LT returns only from this helper, so the calling test goes on; it comes first so that
// the arrays are never indexed at or past keyCount().
void expectKey(const MotionTrack& track, int k, const Key& expected, const std::string& what) {
    ASSERT_LT(k, track.keyCount()) << what;
    const std::string at = what + ", key " + std::to_string(k);
    EXPECT_NEAR(track.rotations[k].s, expected.rotation.s, kTol) << at;
    EXPECT_NEAR(track.rotations[k].v.x, expected.rotation.v.x, kTol) << at;
    EXPECT_NEAR(track.rotations[k].v.y, expected.rotation.v.y, kTol) << at;
    EXPECT_NEAR(track.rotations[k].v.z, expected.rotation.v.z, kTol) << at;
    EXPECT_EQ(track.positions[k].x, expected.position.x) << at;
    EXPECT_EQ(track.positions[k].y, expected.position.y) << at;
    EXPECT_EQ(track.positions[k].z, expected.position.z) << at;
    EXPECT_EQ(track.scales[k].x, expected.scale.x) << at;
    EXPECT_EQ(track.scales[k].y, expected.scale.y) << at;
    EXPECT_EQ(track.scales[k].z, expected.scale.z) << at;
    EXPECT_EQ(track.frames[k], expected.frames) << at;
    EXPECT_EQ(track.types[k], expected.type) << at;
}

// The scale a key gets when its line gives none: every key of versions 0.2 and 0.3, and every
// child key of 0.31.
const fk_Vector kUnit(1, 1, 1);

// A file of the given header line, parent block lines and child section lines (each list
// joined with line feeds), with the markers in place.
std::string motionText(const std::string& header, const std::string& parent, const std::string& child) {
    // The parent and child strings are joined straight onto the markers, so each non-empty one
    // must end with its own line feed; an empty header gives a file whose first line is empty.
    return header +
           "\n"
           "[PARENT OBJECT KEYFRAME DATA BEGIN]\n" +
           parent +
           "[PARENT OBJECT KEYFRAME DATA END]\n"
           "[CHILD OBJECT KEYFRAME DATA BEGIN]\n" +
           child + "[CHILD OBJECT KEYFRAME DATA END]\n";
}

// --- the three versions, key by key ---

TEST(FkmVersions, QuaternionKeysOfVersion02) {
    CharacterModel model;
    ASSERT_TRUE(loadCharacter(model, 3));
    // A 0.2 key line is s, x, y, z of the rotation, then the position, the frame count and the
    // type. The file mixes CRLF and LF endings, puts a child begin marker in the free text before
    // the parent block, and has fields past the ninth, an exponent (3e1 reads 30) and a fractional
    // frame count.
    const std::string path =
        writeFixture("v02.fkm",
                     "FKM_HEADER_0.2\r\n"
                     "made by hand; [CHILD OBJECT KEYFRAME DATA BEGIN] before the parent block is ignored\n"
                     "[PARENT OBJECT KEYFRAME DATA BEGIN]\n"
                     "1,0,0,0,0,0,0,10,0\n"
                     "0.5,0.5,-0.5,0.5,1.5,-2,3e1,4,2,extra,fields\r\n"
                     "[PARENT OBJECT KEYFRAME DATA END]\n"
                     "anything between the blocks\n"
                     "[CHILD OBJECT KEYFRAME DATA BEGIN]\n"
                     "0,1,0,0,7,7,7,3,1\n"
                     "[arm BEGIN]\n"
                     "0,0,1,0,1,2,3,6,4\n"
                     "[arm END]\n"
                     "[leg BEGIN]\n"
                     "2,0,0,0,-1,-1,-1,2.9,5\n"
                     "[leg END]\n"
                     "[CHILD OBJECT KEYFRAME DATA END]\n"
                     "the tail is never read, ,,\n");
    ASSERT_TRUE(model.readFKM(path));
    ASSERT_EQ(model.motions.size(), 1u);
    const std::vector<MotionTrack>& motion = model.motions[0];
    // Three objects give four joints, 0 to 3, and the motion has one track for each of them.
    ASSERT_EQ(motion.size(), 4u);

    // The child line before the first block belongs to joint 0, after the parent keys.
    ASSERT_EQ(motion[0].keyCount(), 3);
    expectKey(motion[0], 0, {{1, 0, 0, 0}, {0, 0, 0}, kUnit, 10, 0}, "joint 0");
    expectKey(motion[0], 1, {{0.5, 0.5, -0.5, 0.5}, {1.5, -2, 30}, kUnit, 4, 2}, "joint 0");
    expectKey(motion[0], 2, {{0, 1, 0, 0}, {7, 7, 7}, kUnit, 3, 1}, "joint 0");
    ASSERT_EQ(motion[1].keyCount(), 1);
    // The first block fills joint 1 and the next one joint 2, in file order; the block names
    // ("arm", "leg") are not matched against the object names.
    expectKey(motion[1], 0, {{0, 0, 1, 0}, {1, 2, 3}, kUnit, 6, 4}, "joint 1");
    ASSERT_EQ(motion[2].keyCount(), 1);   // taken as written, not normalised; 2.9 frames read 2
    expectKey(motion[2], 0, {{2, 0, 0, 0}, {-1, -1, -1}, kUnit, 2, 5}, "joint 2");
    // Joint 3 has no block, so its track is empty rather than missing.
    EXPECT_EQ(motion[3].keyCount(), 0);

    // The length is the largest sum of frame counts over the tracks: joint 0 has 10 + 4 + 3 = 17,
    // joint 1 has 6 and joint 2 has 2.
    EXPECT_EQ(model.motionLength, std::vector<int>{17});
    // Each motion that is read gets a current frame, starting at 0.
    EXPECT_EQ(model.motionFrame, std::vector<int>{0});
}

TEST(FkmVersions, EulerKeysOfVersion03) {
    CharacterModel model;
    ASSERT_TRUE(loadCharacter(model, 1));
    // head pi/2 is R_Y(-pi/2); head and pitch pi/2 give R_Y(-pi/2) R_X(pi/2) = (1/2; 1/2, -1/2,
    // 1/2); bank pi is R_Z(-pi).
    const std::string path = writeFixture("v03.fkm", motionText("FKM_HEADER_0.3",
                                                                "0,0,0,1,2,3,10,0\n"
                                                                "1.5707963267948966,0,0,0,0,0,5,3,9,9,9,9\n"
                                                                "1.5707963267948966,1.5707963267948966,0,0,0,0,1,2\n",
                                                                "[o1 BEGIN]\n"
                                                                "0,0,3.141592653589793,4,5,6,8,1,7,7,7\n"
                                                                "[o1 END]\n"));
    ASSERT_TRUE(model.readFKM(path));
    ASSERT_EQ(model.motions.size(), 1u);
    const std::vector<MotionTrack>& motion = model.motions[0];
    ASSERT_EQ(motion.size(), 2u);
    ASSERT_EQ(motion[0].keyCount(), 3);
    expectKey(motion[0], 0, {{1, 0, 0, 0}, {1, 2, 3}, kUnit, 10, 0}, "joint 0");
    expectKey(motion[0], 1, {{kHalfRoot, 0, -kHalfRoot, 0}, {0, 0, 0}, kUnit, 5, 3}, "joint 0");
    expectKey(motion[0], 2, {{0.5, 0.5, -0.5, 0.5}, {0, 0, 0}, kUnit, 1, 2}, "joint 0");
    ASSERT_EQ(motion[1].keyCount(), 1);   // eleven fields in the child section: no scale
    // Bank pi is R_Z(-pi), that is (cos(-pi/2); 0, 0, sin(-pi/2)) = (0; 0, 0, -1).
    expectKey(motion[1], 0, {{0, 0, 0, -1}, {4, 5, 6}, kUnit, 8, 1}, "joint 1");
    // 10 + 5 + 1 = 16 from the parent track beats the child's 8.
    EXPECT_EQ(model.motionLength, std::vector<int>{16});
}

TEST(FkmVersions, ScaledParentKeysOfVersion031) {
    CharacterModel model;
    ASSERT_TRUE(loadCharacter(model, 1));
    // In 0.31, parent keys carry the three scale fields after the type; child lines read as eight
    // fields, so their scale fields are ignored.
    const std::string path = writeFixture("v031.fkm", motionText("FKM_HEADER_0.31",
                                                                 "0,0,0,1,2,3,10,0,2,3,4\n"
                                                                 "0,0,0,0,0,0,2,4,0.5,0.5,0.5,more\n",
                                                                 "[o1 BEGIN]\n"
                                                                 "0,0,0,1,2,3,10,0,2,3,4\n"
                                                                 "0,0,0,1,1,1,3,0\n"
                                                                 "[o1 END]\n"));
    ASSERT_TRUE(model.readFKM(path));
    ASSERT_EQ(model.motions.size(), 1u);
    const std::vector<MotionTrack>& motion = model.motions[0];
    ASSERT_EQ(motion[0].keyCount(), 2);
    expectKey(motion[0], 0, {{1, 0, 0, 0}, {1, 2, 3}, {2, 3, 4}, 10, 0}, "joint 0");
    expectKey(motion[0], 1, {{1, 0, 0, 0}, {0, 0, 0}, {0.5, 0.5, 0.5}, 2, 4}, "joint 0");
    ASSERT_EQ(motion[1].keyCount(), 2);   // child keys never carry a scale
    expectKey(motion[1], 0, {{1, 0, 0, 0}, {1, 2, 3}, kUnit, 10, 0}, "joint 1");
    expectKey(motion[1], 1, {{1, 0, 0, 0}, {1, 1, 1}, kUnit, 3, 0}, "joint 1");
    // The parent track sums to 10 + 2 = 12 and the child track to 10 + 3 = 13, so the child sets
    // the length.
    EXPECT_EQ(model.motionLength, std::vector<int>{13});
}

// The same parent line reads differently by version: as 0.2 a quaternion (0; 0, 0, 1) at
// (2, 3, 10) over 0 frames; as 0.3 the unturned pose at (1, 2, 3) over 10 frames; as 0.31 also
// with the scale 2.
TEST(FkmVersions, FirstLineChoosesTheVersion) {
    enum Outcome { Fails, As02, As03, As031 };
    struct Case {
        const char* header;
        Outcome outcome;
    };
    const Case cases[] = {
        {"FKM_HEADER_0.2", As02},    {"FKM_HEADER_0.21", As02},  {"FKM_HEADER_0.3", As03},
        {"FKM_HEADER_0.35", As03},   {"FKM_HEADER_0.31", As031}, {"# FKM_HEADER_0.31 made by hand\r", As031},
        {"fkm_header_0.2", Fails},   {"FKM_HEADER_", Fails},     {"", Fails},
        {"\nFKM_HEADER_0.2", Fails},   // the tag on line 2
    };
    int n = 0;
    for (const Case& c : cases) {
        CharacterModel model;
        ASSERT_TRUE(loadCharacter(model, 1));
        const std::string path =
            writeFixture("header" + std::to_string(n++) + ".fkm", motionText(c.header, "0,0,0,1,2,3,10,0,2,2,2\n", ""));
        const std::string what = std::string("header \"") + c.header + "\"";
        ASSERT_EQ(model.readFKM(path), c.outcome != Fails) << what;
        if (c.outcome == Fails) {
            // A rejected header adds no motion at all, not even an empty one.
            EXPECT_TRUE(model.motions.empty()) << what;
            continue;
        }
        ASSERT_EQ(model.motions.size(), 1u) << what;
        const MotionTrack& track = model.motions[0][0];
        if (c.outcome == As02) expectKey(track, 0, {{0, 0, 0, 1}, {2, 3, 10}, kUnit, 0, 2}, what);
        else
            expectKey(track, 0, {{1, 0, 0, 0}, {1, 2, 3}, c.outcome == As031 ? fk_Vector(2, 2, 2) : kUnit, 10, 0},
                      what);
    }
}

// Each version reader checks the first line for its own tag, without going through readFKM's
// choice of version.
TEST(FkmVersions, VersionReadersTestTheirOwnTag) {
    CharacterModel model;
    ASSERT_TRUE(loadCharacter(model, 1));
    const std::string v03 = writeFixture("own03.fkm", motionText("FKM_HEADER_0.3", "0,0,0,0,0,0,1,0\n", ""));
    const std::string v031 = writeFixture("own031.fkm", motionText("FKM_HEADER_0.31", "0,0,0,0,0,0,1,0,1,1,1\n", ""));
    EXPECT_FALSE(model.readFKM031(v03));
    // The 0.3 reader finds its tag inside the 0.31 header and reads the file with the 0.3 fields,
    // ignoring the scale.
    EXPECT_TRUE(model.readFKM03(v031));   // "FKM_HEADER_0.31" holds the 0.3 tag
    EXPECT_TRUE(model.readFKM031(v031));
    EXPECT_TRUE(model.readFKM03(v03));
    // The three successful reads each add a motion; the rejected one adds none.
    EXPECT_EQ(model.motions.size(), 3u);
}

// --- the child section ---

TEST(FkmChildSection, BlocksNumberTheJoints) {
    struct Case {
        const char* what;
        int objects;
        std::string child;   // the child section after its begin marker, to the end of the file
        std::vector<int> keyCounts;
    };
    // A 0.2 identity key of one frame.
    const std::string key = "1,0,0,0,0,0,0,1,0\n";
    const std::string end = "[CHILD OBJECT KEYFRAME DATA END]\n";
    // The first case has four objects, so five joints: the parent key goes to joint 0, block a to
    // joint 1 and block b to joint 2. In the second, block c would be joint 3 of a three-joint
    // character, so reading ends at its marker; the lines after it are never parsed and no end
    // marker is needed. A line holding BEGIN opens a block even if it also holds END.
    const Case cases[] = {
        {"joints without a block get no keys",
         4,
         "[a BEGIN]\n" + key + "[a END]\n[b BEGIN]\n" + key + key + "[b END]\n" + end,
         {1, 1, 2, 0, 0}},
        {"the block past the last joint completes the motion",
         2,
         "[a BEGIN]\n" + key + "[a END]\n[b BEGIN]\n" + key + "[b END]\n[c BEGIN]\n\nnot a key\n",
         {1, 1, 1}},
        {"one joint: the first block completes the motion", 0, "[a BEGIN]\n\n", {1}},
        {"a line with BEGIN and END opens a block", 2, "BEGIN and END\n" + key + "END\n" + end, {1, 1, 0}},
        {"the last line needs no line feed", 1, "[a BEGIN]\n" + key + "[CHILD OBJECT KEYFRAME DATA END]", {1, 1}},
        {"markers are found anywhere in a line",
         1,
         "  [a BEGIN]  \n" + key + "xx[CHILD OBJECT KEYFRAME DATA END]yy\n",
         {1, 1}},
    };
    int n = 0;
    for (const Case& c : cases) {
        CharacterModel model;
        ASSERT_TRUE(loadCharacter(model, c.objects));
        const std::string path =
            writeFixture("child" + std::to_string(n++) + ".fkm",
                         "FKM_HEADER_0.2\n[PARENT OBJECT KEYFRAME DATA BEGIN]\n" + key +
                             "[PARENT OBJECT KEYFRAME DATA END]\n[CHILD OBJECT KEYFRAME DATA BEGIN]\n" + c.child);
        ASSERT_TRUE(model.readFKM(path)) << c.what;
        ASSERT_EQ(model.motions.size(), 1u) << c.what;
        std::vector<int> counts;
        // The key counts in joint order, joint 0 first.
        for (const MotionTrack& track : model.motions[0]) counts.push_back(track.keyCount());
        EXPECT_EQ(counts, c.keyCounts) << c.what;
    }
}

// --- malformed files ---

TEST(FkmMalformed, FailedReadAddsNothing) {
    struct Case {
        const char* what;
        std::string text;
    };
    const std::string k02 = "1,0,0,0,0,0,0,1,0\n";
    const std::string k03 = "0,0,0,0,0,0,1,0\n";
    const Case cases[] = {
        {"empty file", ""},
        {"header only", "FKM_HEADER_0.2\n"},
        {"wrong header", "FKM_HEADER_9\n" + motionText("", k02, "")},
        {"no parent begin", "FKM_HEADER_0.2\n" + k02 + "[PARENT OBJECT KEYFRAME DATA END]\n"},
        {"parent block not closed", "FKM_HEADER_0.2\n[PARENT OBJECT KEYFRAME DATA BEGIN]\n" + k02},
        {"blank line in the parent block", motionText("FKM_HEADER_0.2", k02 + "\n", "")},
        {"carriage return alone in the parent block", motionText("FKM_HEADER_0.3", "\r\n", "")},
        {"text without commas", motionText("FKM_HEADER_0.2", "keys follow\n", "")},
        {"eight fields for version 0.2", motionText("FKM_HEADER_0.2", "1,0,0,0,0,0,0,1\n", "")},
        {"seven fields for version 0.3", motionText("FKM_HEADER_0.3", "0,0,0,0,0,0,1\n", "")},
        {"ten fields for a 0.31 parent key", motionText("FKM_HEADER_0.31", "0,0,0,0,0,0,1,0,1,1\n", "")},
        {"seven fields for a 0.31 child key",
         motionText("FKM_HEADER_0.31", "0,0,0,0,0,0,1,0,1,1,1\n", "[a BEGIN]\n0,0,0,0,0,0,1\n")},
        {"no child begin", "FKM_HEADER_0.3\n[PARENT OBJECT KEYFRAME DATA BEGIN]\n" + k03 +
                               "[PARENT OBJECT KEYFRAME DATA END]\n[CHILD OBJECT KEYFRAME DATA]\n"},
        {"child section ends early", "FKM_HEADER_0.3\n[PARENT OBJECT KEYFRAME DATA BEGIN]\n" + k03 +
                                         "[PARENT OBJECT KEYFRAME DATA END]\n[CHILD OBJECT KEYFRAME DATA BEGIN]\n"
                                         "[a BEGIN]\n" +
                                         k03 + "[a END]\n"},
        {"blank line in the child section", motionText("FKM_HEADER_0.2", k02, "[a BEGIN]\n\n")},
        {"truncated key line", "FKM_HEADER_0.2\n[PARENT OBJECT KEYFRAME DATA BEGIN]\n1,0,0,0,0"},
        {"markers on the header line", "FKM_HEADER_0.2 [PARENT OBJECT KEYFRAME DATA BEGIN]\n" + k02 +
                                           "[PARENT OBJECT KEYFRAME DATA END]\n"
                                           "[CHILD OBJECT KEYFRAME DATA BEGIN]\n[CHILD OBJECT KEYFRAME DATA END]\n"},
        {"binary junk", std::string("FKM_HEADER_0.2\n\0\xff\xfe,\x01\n", 21)},
    };
    // A good motion is read first and its frame and current motion are changed, so that a failed
    // read that appended, reset or renumbered anything would show in the checks below.
    CharacterModel model;
    ASSERT_TRUE(loadCharacter(model, 2));
    const std::string good = writeFixture("good.fkm", motionText("FKM_HEADER_0.2", k02, "[a BEGIN]\n" + k02));
    // Two objects give three joints: the parent key goes to joint 0, block a to joint 1, and joint
    // 2 gets nothing; the length is 1.
    ASSERT_TRUE(model.readFKM(good));
    model.motionFrame[0] = 1;
    model.currentMotion = 0;
    int n = 0;
    for (const Case& c : cases) {
        const std::string path = writeFixture("bad" + std::to_string(n++) + ".fkm", c.text);
        EXPECT_FALSE(model.readFKM(path)) << c.what;
        EXPECT_EQ(model.motions.size(), 1u) << c.what;
        EXPECT_EQ(model.motionFrame, std::vector<int>{1}) << c.what;
        EXPECT_EQ(model.motionLength, std::vector<int>{1}) << c.what;
    }
    EXPECT_FALSE(model.readFKM(motion_fixtures::fixtureFolder() + "no such file.fkm"));
    EXPECT_FALSE(model.readFKM03(motion_fixtures::fixtureFolder() + "no such file.fkm"));
    // A folder opens as no readable file and fails like a missing path.
    EXPECT_FALSE(model.readFKM(motion_fixtures::fixtureFolder()));   // a folder, not a file
    EXPECT_EQ(model.motions.size(), 1u);
    EXPECT_EQ(model.motions[0][0].keyCount(), 1);
    EXPECT_EQ(model.motions[0][1].keyCount(), 1);
    // Failed reads leave the character's joints as they were.
    EXPECT_EQ(model.jointCount, 3);
}

TEST(FkmMalformed, VersionReadersNameTheFaultInShiftJis) {
    // The loader's texts as Shift-JIS bytes: cannot open, ends early, another kind of file,
    // unexpected data.
    const std::string cannotOpen =
        "\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xAA\x8A\x4A\x82\xAF\x82\xDC\x82\xB9\x82\xF1\x81\x42\n";
    const std::string endsEarly =
        "\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xAA\x93\x72\x92\x86\x82\xC5\x8F\x49\x82\xED\x82\xC1"
        "\x82\xC4\x82\xA2\x82\xDC\x82\xB7\x81\x42\n";
    const std::string wrongKind =
        "\x88\xE1\x82\xA4\x8E\xED\x97\xDE\x82\xCC\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xF0\x93\xC7"
        "\x82\xDD\x8D\x9E\x82\xE0\x82\xA4\x82\xC6\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81\x42\n";
    const std::string badData =
        "\x83\x66\x81\x5B\x83\x5E\x82\xCC\x8C\x60\x8E\xAE\x82\xAA\x91\x7A\x92\xE8\x82\xC6\x88\xD9"
        "\x82\xC8\x82\xE8\x82\xDC\x82\xB7\x81\x42\n";
    // The paths are built once and shared by the cases; every case is expected to fail.
    const std::string missing = motion_fixtures::fixtureFolder() + "absent.fkm";
    const std::string empty = writeFixture("silent empty.fkm", "");
    const std::string v03 = writeFixture("silent03.fkm", motionText("FKM_HEADER_0.3", "0,0,0,0,0,0,1,0\n", ""));
    const std::string short03 = writeFixture("short03.fkm", motionText("FKM_HEADER_0.3", "0,0,0,0,0,0,1\n", ""));
    const std::string cut031 = writeFixture("cut031.fkm", "FKM_HEADER_0.31\n[PARENT OBJECT KEYFRAME DATA BEGIN]\n");
    const std::string bad02 = writeFixture("bad02.fkm", motionText("FKM_HEADER_0.2", "1,0\n", ""));

    enum Reader { Any, Only03, Only031 };
    struct Case {
        const char* what;
        Reader reader;
        std::string path;
        std::string message;
    };
    const Case cases[] = {
        {"0.3 reader, no file", Only03, missing, cannotOpen},
        {"0.3 reader, no line", Only03, empty, endsEarly},
        {"0.31 reader, a 0.3 file", Only031, v03, wrongKind},
        {"too few fields in a 0.3 file", Any, short03, badData},
        {"a 0.31 file that ends early", Any, cut031, endsEarly},
        {"version 0.2 reports nothing", Any, bad02, ""},
        {"an unopened file reports nothing before the version is known", Any, missing, ""},
    };
    CharacterModel model;
    ASSERT_TRUE(loadCharacter(model, 1));
    // Messages are turned on so the loader's texts reach stderr, where CaptureStderr collects
    // them; each expected text ends with a line feed.
    fk_SetMessageOutput(true);
    for (const Case& c : cases) {
        ::testing::internal::CaptureStderr();
        // The nested conditional calls exactly one of the readers for each case.
        const bool read = c.reader == Only03    ? model.readFKM03(c.path)
                          : c.reader == Only031 ? model.readFKM031(c.path)
                                                : model.readFKM(c.path);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(read) << c.what;
        EXPECT_EQ(said, c.message) << c.what;
    }
    // Message output is turned back off once every case has run.
    fk_SetMessageOutput(false);
    // No case read a motion, so none was added.
    EXPECT_TRUE(model.motions.empty());
}

TEST(FkmMalformed, CharacterWithoutJointsReadsNoMotion) {
    const std::string good =
        writeFixture("jointless.fkm", motionText("FKM_HEADER_0.31", "0,0,0,0,0,0,1,0,1,1,1\n", ""));
    CharacterModel empty;
    CharacterModel failed;
    EXPECT_FALSE(failed.readMQO(motion_fixtures::fixtureFolder() + "missing.mqo"));
    // A model never loaded and a model whose model read failed both have no joints, and every
    // reader refuses them without adding tracks, frames or lengths.
    for (CharacterModel* model : {&empty, &failed}) {
        ASSERT_EQ(model->jointCount, 0);
        EXPECT_FALSE(model->readFKM(good));
        EXPECT_FALSE(model->readFKM03(good));
        EXPECT_FALSE(model->readFKM031(good));
        EXPECT_TRUE(model->motions.empty());
        EXPECT_TRUE(model->motionFrame.empty());
        EXPECT_TRUE(model->motionLength.empty());
    }
}

// --- numbers, lengths and numbering ---

TEST(FkmNumbers, FramesAndLengthsStayInRange) {
    struct Case {
        const char* what;
        std::vector<std::string> parentFrames;   // the frames field of each parent key
        std::vector<int> frames;                 // as stored
        int length;
    };
    // The child track always sums to 10. Frame fields are read as integers: fractions are cut,
    // text reads 0, leading blanks are skipped, and counts past the int range take the nearest
    // int. The length is clamped too: 2000000000 + 2000000000 would pass INT_MAX (2147483647), so
    // the length stays at INT_MAX - 1, and that also holds for a single key of INT_MAX frames.
    const Case cases[] = {
        {"the largest sum over the tracks", {"3", "4"}, {3, 4}, 10},   // the child track has 10
        {"fractions are cut and text reads 0", {"2.9", "abc"}, {2, 0}, 10},
        {"leading blanks are skipped", {"\t 12"}, {12}, 12},
        {"negative counts never make the length negative", {"-20", "-5"}, {-20, -5}, 10},
        {"a sum past the range stops short of the largest int",
         {"2000000000", "2000000000"},
         {2000000000, 2000000000},
         INT_MAX - 1},
        {"a count past the range reads as the nearest int", {"99999999999999"}, {INT_MAX}, INT_MAX - 1},
        {"a count past the negative range", {"-99999999999999"}, {INT_MIN}, 10},
    };
    int n = 0;
    for (const Case& c : cases) {
        std::string parent;
        // Each parent key is the identity at the origin with type 0; only its frames field varies.
        for (const std::string& frames : c.parentFrames) parent += "1,0,0,0,0,0,0," + frames + ",0\n";
        CharacterModel model;
        ASSERT_TRUE(loadCharacter(model, 1));
        const std::string path = writeFixture("numbers" + std::to_string(n++) + ".fkm",
                                              motionText("FKM_HEADER_0.2", parent, "[a BEGIN]\n1,0,0,0,0,0,0,10,0\n"));
        ASSERT_TRUE(model.readFKM(path)) << c.what;
        EXPECT_EQ(model.motions[0][0].frames, c.frames) << c.what;
        EXPECT_EQ(model.motionLength, std::vector<int>{c.length}) << c.what;
    }
}

TEST(FkmNumbers, RealFieldsPastTheRangeReadAsTheLargestDouble) {
    CharacterModel model;
    ASSERT_TRUE(loadCharacter(model, 1));
    const std::string path =
        writeFixture("reals.fkm", motionText("FKM_HEADER_0.2", "1,0,0,0,1e999,-1e999,1e-999,1,0\n", ""));
    ASSERT_TRUE(model.readFKM(path));
    const fk_Vector p = model.motions[0][0].positions[0];
    // A value past the double range reads as DBL_MAX of its sign, not as infinity, and 1e-999
    // underflows to exactly 0.
    EXPECT_EQ(p.x, DBL_MAX);
    EXPECT_EQ(p.y, -DBL_MAX);
    EXPECT_EQ(p.z, 0.0);
}

TEST(FkmNumbers, EmptyBlocksGiveAMotionOfLengthZero) {
    CharacterModel model;
    ASSERT_TRUE(loadCharacter(model, 2));
    // A file whose blocks hold no keys still reads: one empty track for each of the three joints,
    // and length 0.
    ASSERT_TRUE(model.readFKM(writeFixture("empty blocks.fkm", motionText("FKM_HEADER_0.3", "", ""))));
    ASSERT_EQ(model.motions.size(), 1u);
    ASSERT_EQ(model.motions[0].size(), 3u);
    for (const MotionTrack& track : model.motions[0]) EXPECT_EQ(track.keyCount(), 0);
    EXPECT_EQ(model.motionLength, std::vector<int>{0});
}

TEST(FkmNumbers, MotionsAreNumberedInReadingOrderSkippingFailures) {
    CharacterModel model;
    ASSERT_TRUE(loadCharacter(model, 1));
    auto withFrames = [](int frames) {
        return motionText("FKM_HEADER_0.2", "1,0,0,0,0,0,0," + std::to_string(frames) + ",0\n", "");
    };
    const std::string files[] = {
        writeFixture("order0.fkm", withFrames(5)),
        writeFixture("order1.fkm", withFrames(6)),
        writeFixture("order2.fkm", "FKM_HEADER_0.2\nbroken\n"),
        writeFixture("order3.fkm", withFrames(8)),
    };
    const bool expected[] = {true, true, false, true};
    // The broken file adds nothing, so the file read after it becomes motion 2 rather than 3.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(model.readFKM(files[i]), expected[i]) << files[i];
    // Reading a file again adds a new motion equal to the first; it does not reuse the earlier
    // number.
    ASSERT_TRUE(model.readFKM(files[0]));   // the same file again: an equal motion, next number
    EXPECT_EQ(model.motionLength, (std::vector<int>{5, 6, 8, 5}));
    EXPECT_EQ(model.motionFrame, (std::vector<int>{0, 0, 0, 0}));
    ASSERT_EQ(model.motions.size(), 4u);
    EXPECT_EQ(model.motions[3][0].frames, model.motions[0][0].frames);
}

}   // namespace
