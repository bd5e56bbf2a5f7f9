// The circling cubes: the slots and their order, throws that hit or come back, the ring's turn,
// what is drawn and where the pictures go, and the cube pictures read from the data set.
#include "game/around_cubes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/play_frame.h"
#include "game/user_message.h"
#include "kit/scene/material.h"
#include "kit/scene/world.h"
#include "tests/kit/math_expect.h"
#include "tests/tools/data_folder.h"

namespace {

// Filled by the game's message sink while a WorkingFolder is alive. It is cleared each time one is
// built.
std::vector<std::string> messages;
void recordMessage(const std::string& text) { messages.push_back(text); }

// Runs in the given folder, recording the game's messages; back where it was afterwards.
class WorkingFolder {
public:
    // The previous folder is saved before the change so the destructor can return to it. Clearing
    // the messages here means a test sees only what was reported after entering the folder.
    explicit WorkingFolder(const std::filesystem::path& folder) : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
        messages.clear();
        setUserMessageSink(recordMessage);
    }
    // Undoes the constructor in reverse order: first the sink, then the folder.
    ~WorkingFolder() {
        setUserMessageSink(nullptr);
        std::filesystem::current_path(previous_);
    }
    // A copy would run this restoring destructor a second time.
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    std::filesystem::path previous_;
};

// A kit model with a box, standing in for the enemy's body.
struct Target {
    fk_Model model;
    HitBox box;
    // The box is tied to the model, so moving the model moves what the hit tests see.
    Target(const fk_Vector& at, double size) {
        model.glPlaceAt(at);
        box.setSize(size, size, size);
        box.setModel(&model);
    }
};

// The player's starting place for the fixture's cubes; ring and rest positions are checked
// relative to it.
const fk_Vector playerStart(10.0, 30.0, -40.0);
// The rest place of a thrown cube, measured from the throw holder: straight up by kRestHeight.
const fk_Vector restLift(0.0, AroundCubes::kRestHeight, 0.0);
// Far off every path the tests throw along.
const fk_Vector nowhere(5000.0, -5000.0, 5000.0);

// "-" free, "S" stocked, "F" flying, slot 0 first.
std::string slotStates(const AroundCubes& cubes) {
    // Slots two to six are lifted in order, so a string such as "FS----" says slot 0 is flying and
    // slot 1 stocked. A '!' marks a slot both stocked and flying, which consistent rejects.
    std::string states;
    for (int i = 0; i < AroundCubes::kSlots; ++i)
        states += cubes.isStocked(i) ? (cubes.isThrown(i) ? '!' : 'S') : (cubes.isThrown(i) ? 'F' : '-');
    return states;
}

// The records' own bookkeeping agrees with the slots.
::testing::AssertionResult consistent(const AroundCubes& cubes) {
    // Three rules: a slot is armed exactly while it flies, no slot is stocked and flying at once,
    // and the stock count equals the number of stocked slots.
    const std::string states = slotStates(cubes);
    for (int i = 0; i < AroundCubes::kSlots; ++i)
        if (cubes.isArmed(i) != cubes.isThrown(i))
            return ::testing::AssertionFailure() << "slot " << i << " armed apart from flying in " << states;
    const int stocked = static_cast<int>(std::count(states.begin(), states.end(), 'S'));
    if (states.find('!') != std::string::npos || stocked != cubes.getStockCount())
        return ::testing::AssertionFailure() << states << " with a stock count of " << cubes.getStockCount();
    return ::testing::AssertionSuccess();
}

bool sameColour(const fk_Color& a, const fk_Color& b) {
    for (int k = 0; k < 4; ++k)
        if (a.col[k] != b.col[k]) return false;
    return true;
}

bool listed(const fk_World& scene, const fk_Model* model) {
    const std::vector<fk_Model*>& models = scene.getModels();
    return std::find(models.begin(), models.end(), model) != models.end();
}

// Every mesh of the picture listed (true) or none (false); a mixture fails the test.
bool pictureListed(const fk_World& scene, const CharacterModel& picture) {
    // A partial listing fails the test through the expectation here, while the result still
    // reports whether any mesh was listed.
    int count = 0;
    for (int k = 0; k < picture.jointCount; ++k) count += listed(scene, picture.meshModels[k]) ? 1 : 0;
    EXPECT_TRUE(count == 0 || count == picture.jointCount) << count << " of " << picture.jointCount;
    return count > 0;
}

// The cubes built in the data folder, as start-up builds them.
class AroundCubesTest : public ::testing::Test {
protected:
    // The folder member is declared before the cubes, so the working folder is already the data
    // folder when the AroundCubes constructor reads its pictures.
    AroundCubesTest() : folder(dataFolder()), cubes(playerStart) {}
    void SetUp() override {
        // The messages were cleared just before the cubes were built, so any message here came
        // from building them.
        ASSERT_TRUE(messages.empty()) << messages.front();
        // A picture with no joints means the data set was not found, which would make the picture
        // checks meaningless.
        ASSERT_GT(cubes.getRingPicture(0).jointCount, 0) << "the data set's pictures are missing";
    }

    // The cubes' runs of one play frame, in the frame's order; answers the damage dealt.
    double playFrame(Target& enemy, double comboRate = 1.0) {
        // The order matches the play frame: the ring follows the player, flying cubes move, the
        // hits are tested and paid, and then the draw flags are set from the new slot states.
        circlePlayer(cubes, player);
        flyThrownCubes(cubes);
        const CubeHits hits = hitWithThrownCubes(cubes, enemy.box, comboRate);
        updateCubeDrawFlags(cubes);
        double damage = 0.0;
        for (int i = 0; i < hits.count; ++i) damage += hits.damage[i];
        return damage;
    }

    // Slot i's thrown cube rests 16 above the throw holder, hanging under it.
    ::testing::AssertionResult atRest(int slot) {
        // A cube at rest hangs under the throw holder, so its global position is the holder's
        // position plus the rest lift.
        const fk_Model& m = cubes.getThrownModel(slot);
        if (m.getParent() != &cubes.getThrowHolder())
            return ::testing::AssertionFailure() << "slot " << slot << " does not hang under the throw holder";
        return vectorsNear(m.getGlobalPosition(), cubes.getThrowHolder().getPosition() + restLift);
    }

    WorkingFolder folder;
    AroundCubes cubes;
    fk_Vector player = playerStart;
};

TEST_F(AroundCubesTest, BuildsTheRingAndTheRestingCubesAtThePosition) {
    EXPECT_TRUE(vectorsNear(cubes.getRingHolder().getPosition(), playerStart));
    EXPECT_TRUE(vectorsNear(cubes.getThrowHolder().getPosition(), playerStart));
    for (int i = 0; i < AroundCubes::kSlots; ++i) {
        SCOPED_TRACE(i);
        const fk_Model& ring = cubes.getRingModel(i);
        EXPECT_EQ(ring.getParent(), &cubes.getRingHolder());
        // Local positions are the offsets themselves, and the holder's placement adds playerStart
        // globally.
        EXPECT_TRUE(vectorsNear(ring.getPosition(), AroundCubes::ringOffset(i))) << "stored in the holder's frame";
        EXPECT_TRUE(vectorsNear(ring.getGlobalPosition(), playerStart + AroundCubes::ringOffset(i)));
        EXPECT_TRUE(sameColour(ring.getMaterial()->getDiffuse(), paletteMaterial33.getDiffuse()));
        ASSERT_NE(ring.getShape(), nullptr);
        EXPECT_EQ(static_cast<const fk_Block*>(ring.getShape())->getSize(1), AroundCubes::kCubeSize);

        const fk_Model& thrown = cubes.getThrownModel(i);
        EXPECT_TRUE(vectorsNear(thrown.getPosition(), restLift)) << "stored in the holder's frame";
        EXPECT_TRUE(atRest(i));
        EXPECT_TRUE(sameColour(thrown.getMaterial()->getDiffuse(), paletteMaterial37.getDiffuse()));
        ASSERT_NE(thrown.getShape(), nullptr);
        // Each thrown cube has a shape of its own, separate from the ring cube's.
        EXPECT_NE(thrown.getShape(), ring.getShape());
        EXPECT_EQ(cubes.getFlightDistance(i), 0.0);
    }
    EXPECT_EQ(slotStates(cubes), "------");
    EXPECT_EQ(cubes.getStockCount(), 0);
    EXPECT_EQ(cubes.getHitMultiplier(), 0);
    EXPECT_TRUE(vectorsNear(*cubes.getZeroStep(), {0, 0, 0}));
    // Slots 0 and 1 lie at different distances from the centre, so the offsets are not all on one
    // circle.
    EXPECT_NE(AroundCubes::ringOffset(0).length(), AroundCubes::ringOffset(1).length())
        << "the side cubes sit a little inside the ring";
}

// The three acts a slot step applies: addStock, throwCube and clearStock.
enum class Act { Lift, Throw, Clear };

// One step of the slot table: the act, the slot states expected after it, and a note shown in the
// trace.
struct SlotStep {
    Act act;
    const char* after;   // slot states after the act
    const char* why;
};

// Lifts take the lowest slot neither stocked nor flying, throws the lowest stocked one.
TEST_F(AroundCubesTest, SlotsAreTakenLowestIndexFirst) {
    // The steps run in order on one set of cubes, so each row starts from the states of the row
    // before.
    const SlotStep steps[] = {
        {Act::Throw, "------", "an empty stock throws nothing"},
        {Act::Lift, "S-----", "the first lift takes slot 0"},
        {Act::Lift, "SS----", ""},
        {Act::Throw, "FS----", "the lowest stocked slot flies"},
        {Act::Lift, "FSS---", "slot 0 is flying, so the lift takes 2"},
        {Act::Throw, "FFS---", ""},
        {Act::Lift, "FFSS--", ""},
        {Act::Lift, "FFSSS-", ""},
        {Act::Throw, "FFFSS-", ""},
        {Act::Lift, "FFFSSS", "three flying, three stocked"},
        {Act::Lift, "FFFSSS", "no free slot: the stock stays at three"},
        {Act::Throw, "FFFFSS", ""},
        {Act::Lift, "FFFFSS", "still no free slot"},
        {Act::Clear, "------", "clearing frees every slot, flying or stocked"},
        {Act::Lift, "S-----", ""},
        {Act::Lift, "SS----", ""},
        {Act::Lift, "SSS---", ""},
        {Act::Lift, "SSSS--", ""},
        {Act::Lift, "SSSSS-", ""},
        {Act::Lift, "SSSSSS", "six lifts fill every slot"},
        {Act::Lift, "SSSSSS", "a seventh does nothing"},
        {Act::Throw, "FSSSSS", ""},
        {Act::Lift, "FSSSSS", "the flying slot is not free"},
    };
    for (const SlotStep& s : steps) {
        SCOPED_TRACE(std::string(s.after) + " " + s.why);
        switch (s.act) {
        case Act::Lift: cubes.addStock(); break;
        case Act::Throw: cubes.throwCube(nowhere); break;
        case Act::Clear: cubes.clearStock(); break;
        }
        EXPECT_EQ(slotStates(cubes), s.after);
        EXPECT_TRUE(consistent(cubes));
    }
}

TEST_F(AroundCubesTest, AThrowFliesFromRestStraightAtTheTargetAndHitsItOnce) {
    Target enemy(playerStart + restLift + fk_Vector(0.0, 0.0, -100.0), 40.0);
    cubes.addStock();
    cubes.addStock();
    // Slot 0 is thrown because it is the lowest stocked slot.
    cubes.throwCube(enemy.model.getPosition());
    ASSERT_EQ(slotStates(cubes), "FS----");
    // A thrown cube leaves the throw holder and keeps its global place. A later move of the player
    // therefore no longer carries it.
    EXPECT_EQ(cubes.getThrownModel(0).getParent(), nullptr);
    EXPECT_TRUE(vectorsNear(cubes.getThrownModel(0).getGlobalPosition(), playerStart + restLift));
    EXPECT_TRUE(vectorsNear(cubes.getThrownModel(0).getGlobalDirection(), {0, 0, -1}));

    // The boxes (half sizes 4 and 20) first overlap when the cube is 24 from the centre.
    const int hitFrame = static_cast<int>(std::ceil((100.0 - 24.0) / AroundCubes::kFlightStep));
    for (int frame = 1; frame < hitFrame; ++frame) {
        ASSERT_EQ(playFrame(enemy, 1.25), 0.0) << frame;
        ASSERT_EQ(cubes.getFlightDistance(0), frame * AroundCubes::kFlightStep);
        ASSERT_TRUE(vectorsNear(cubes.getThrownModel(0).getGlobalPosition(),
                                playerStart + restLift + fk_Vector(0.0, 0.0, -3.0 * frame), 1e-9));
        // 7 is the draw-flag value while a cube flies; a cube that is not drawn has 0.
        ASSERT_EQ(cubes.getThrownModel(0).getDrawFlags(), 7u);
    }
    // The hit pays 3 × 1.25 = 3.75, a multiplier of 3 times the rate.
    EXPECT_EQ(playFrame(enemy, 1.25), 3 * 1.25) << "three times the combo rate";
    // The thrown slot is free again after its hit, and slot 1 stays stocked.
    EXPECT_EQ(slotStates(cubes), "-S----");
    EXPECT_TRUE(consistent(cubes));
    EXPECT_TRUE(atRest(0));
    EXPECT_EQ(cubes.getFlightDistance(0), 0.0);
    EXPECT_EQ(cubes.getThrownModel(0).getDrawFlags(), 0u);
    EXPECT_EQ(cubes.getHitMultiplier(), 0) << "the hit is paid";
    EXPECT_EQ(cubes.takeHitDamage(1.25), 0.0) << "and paid once";
}

// Cubes that reach the enemy in the same frame are each paid: the frame pays every hit as soon
// as it is found, before the next slot is tested.
TEST_F(AroundCubesTest, CubesThatHitInTheSameFrameAreEachPaid) {
    Target enemy(playerStart + restLift + fk_Vector(0.0, 0.0, -100.0), 40.0);
    for (int i = 0; i < 3; ++i) cubes.addStock();
    cubes.throwCube(enemy.model.getPosition());
    // Both cubes start from the same rest place toward the same target, so they reach the enemy's
    // box in the same frame.
    cubes.throwCube(enemy.model.getPosition());   // from the same rest place, along the same path
    ASSERT_EQ(slotStates(cubes), "FFS---");
    double damage = 0.0;
    for (int frame = 0; frame < 100 && damage == 0.0; ++frame) damage = playFrame(enemy, 1.25);
    // Two hits of 3 × 1.25 each give 7.5. Paying the first before testing the second keeps the
    // second from overwriting it.
    EXPECT_EQ(damage, 2 * 3 * 1.25);
    EXPECT_EQ(slotStates(cubes), "--S---");
    EXPECT_EQ(cubes.getHitMultiplier(), 0);
}

TEST_F(AroundCubesTest, TheMultiplierIsSetByAHitAndReadOnce) {
    // The enemy's box (half size 20) is 20 ahead, so one move of 3 brings each cube to 17 from the
    // centre, inside the 24 at which the boxes overlap.
    Target enemy(playerStart + restLift + fk_Vector(0.0, 0.0, -20.0), 40.0);
    cubes.addStock();
    cubes.addStock();
    cubes.throwCube(enemy.model.getPosition());
    cubes.throwCube(enemy.model.getPosition());
    // Calling updateThrown and cubeHitTest directly, without hitWithThrownCubes, leaves the hits
    // unpaid so the multiplier can be read.
    cubes.updateThrown();
    HitBox first = enemy.box, second = enemy.box;
    ASSERT_TRUE(cubes.cubeHitTest(0, &first, cubes.getZeroStep()));
    ASSERT_TRUE(cubes.cubeHitTest(1, &second, cubes.getZeroStep()));
    EXPECT_EQ(cubes.getHitMultiplier(), 3) << "set, not added, by the second hit";
    // The multiplier of 3 times the rate of 2.5 gives 7.5, after which the multiplier is back at
    // 0.
    EXPECT_EQ(cubes.takeHitDamage(2.5), 7.5);
    EXPECT_EQ(cubes.getHitMultiplier(), 0);
    EXPECT_EQ(cubes.takeHitDamage(2.5), 0.0);
    EXPECT_EQ(slotStates(cubes), "------");
}

TEST_F(AroundCubesTest, OnlyAFlyingCubeHits) {
    // Over the resting cubes and the whole ring.
    Target enemy(playerStart, 100.0);
    cubes.addStock();
    cubes.addStock();
    // -1 and 6 lie outside the six slots and must be refused, like the stocked and free slots.
    const int slots[] = {-1, 0, 1, 2, 5, 6};   // stocked, free, and outside the slots
    for (int slot : slots) {
        SCOPED_TRACE(slot);
        HitBox box = enemy.box;
        EXPECT_FALSE(cubes.cubeHitTest(slot, &box, cubes.getZeroStep()));
    }
    EXPECT_EQ(cubes.getHitMultiplier(), 0);
    EXPECT_EQ(slotStates(cubes), "SS----");

    cubes.throwCube(nowhere);
    HitBox box = enemy.box;
    // The cube still sits at its rest place inside the box, so the first test hits before any
    // move.
    EXPECT_TRUE(cubes.cubeHitTest(0, &box, cubes.getZeroStep())) << "armed from the throw on";
    // The same box again: the first hit ended the flight, so the slot no longer hits.
    EXPECT_FALSE(cubes.cubeHitTest(0, &box, cubes.getZeroStep())) << "the flight has ended";
}

TEST_F(AroundCubesTest, ACubeThatMeetsNothingComesBackAfter134Frames) {
    Target enemy(nowhere, 40.0);
    cubes.addStock();
    const fk_Vector aim = playerStart + restLift + fk_Vector(300.0, 0.0, -400.0);
    cubes.throwCube(aim);
    const fk_Vector start = playerStart + restLift;
    const fk_Vector heading = (aim - start) / (aim - start).length();
    // The player walks off meanwhile: the flying cube does not follow, its rest place does.
    player = playerStart + fk_Vector(45.0, 0.0, 0.0);
    for (int frame = 1; frame <= 133; ++frame) {
        ASSERT_EQ(playFrame(enemy), 0.0);
        ASSERT_EQ(slotStates(cubes), "F-----") << frame;
        ASSERT_TRUE(vectorsNear(cubes.getThrownModel(0).getGlobalPosition(), start + heading * (3.0 * frame), 1e-9))
            << frame;
    }
    // 133 moves of 3 give 399, still short of 400. The 134th move reaches 402 and recalls the
    // cube.
    EXPECT_EQ(cubes.getFlightDistance(0), 399.0);
    playFrame(enemy);
    EXPECT_EQ(slotStates(cubes), "------") << "recalled past 400";
    EXPECT_TRUE(consistent(cubes));
    EXPECT_TRUE(atRest(0));
    EXPECT_TRUE(vectorsNear(cubes.getThrownModel(0).getGlobalPosition(), player + restLift));
    EXPECT_EQ(cubes.getFlightDistance(0), 0.0);
    cubes.addStock();
    EXPECT_EQ(slotStates(cubes), "S-----") << "free for the next lift";
}

TEST_F(AroundCubesTest, ClearingAndResetEndEveryFlight) {
    for (bool resetting : {false, true}) {
        SCOPED_TRACE(resetting ? "reset" : "clearStock");
        // Slot 1's cube needs 46 to reach the enemy's box (half sizes 10 and 4, 60 away), which
        // takes 16 moves and falls within the 20 frames.
        Target enemy(playerStart + restLift + fk_Vector(0.0, 0.0, -60.0), 20.0);
        for (int i = 0; i < 4; ++i) cubes.addStock();
        cubes.throwCube(nowhere);
        cubes.throwCube(enemy.model.getPosition());
        // Slot 1 hits within the 20 frames and leaves its multiplier unpaid; slot 0 flies on.
        for (int frame = 0; frame < 20; ++frame) {
            cubes.updateThrown();
            HitBox box = enemy.box;
            cubes.cubeHitTest(1, &box, cubes.getZeroStep());
        }
        // Slot 1 is free after its hit, and the lifts made slots 2 and 3 stocked.
        ASSERT_EQ(slotStates(cubes), "F-SS--");
        ASSERT_EQ(cubes.getHitMultiplier(), 3);
        if (resetting) cubes.reset();
        else cubes.clearStock();
        EXPECT_EQ(slotStates(cubes), "------");
        EXPECT_TRUE(consistent(cubes));
        for (int i = 0; i < AroundCubes::kSlots; ++i) {
            EXPECT_TRUE(atRest(i)) << i;
            EXPECT_EQ(cubes.getFlightDistance(i), 0.0) << i;
        }
        EXPECT_EQ(cubes.getThrownModel(0).getDrawFlags(), 0u);
        EXPECT_EQ(cubes.getHitMultiplier(), resetting ? 0 : 3) << "only a reset forgets an unpaid hit";
        EXPECT_TRUE(vectorsNear(*cubes.getZeroStep(), {0, 0, 0}));
        // Pays the multiplier that clearStock leaves, so the reset case that follows starts from 0
        // and shows that the reset itself clears it.
        cubes.takeHitDamage(1.0);
    }
}

TEST_F(AroundCubesTest, AFullTurnOfTheRingKeepsEveryCubeInPlaceAndUpright) {
    for (int i = 0; i < AroundCubes::kSlots; ++i) cubes.addStock();
    const fk_Vector centre(-25.0, 12.0, 80.0);
    cubes.followPlayer(centre);
    double turned = 0.0;
    int frames = 0;
    fk_Vector before = cubes.getRingHolder().getDirection();
    // The frame bound stops a ring that never completes a turn.
    while (turned < 2.0 * M_PI && frames < 200) {
        cubes.turnRing();
        ++frames;
        const fk_Model& holder = cubes.getRingHolder();
        const fk_Vector direction = holder.getDirection();
        const fk_Vector up = holder.getUpVector();
        // The same step every frame, toward the holder's right (a turn of negative y).
        const fk_Vector turn = before.cross(direction);
        // Each step turns the ring by atan(0.07), about 0.06989. Atan2 of the cross product's
        // length and the dot product measures that small angle more stably than an arc cosine
        // would.
        ASSERT_NEAR(std::atan2(turn.length(), before.dot(direction)), std::atan(0.07), 1e-12) << frames;
        ASSERT_LT(turn.y, 0.0) << frames;
        turned += std::atan2(turn.length(), before.dot(direction));
        before = direction;
        const fk_Vector right = direction.cross(up);
        for (int i = 0; i < AroundCubes::kSlots; ++i) {
            SCOPED_TRACE(::testing::Message() << "frame " << frames << ", slot " << i);
            const fk_Model& ring = cubes.getRingModel(i);
            const fk_Vector offset = AroundCubes::ringOffset(i);
            const fk_Vector seen = ring.getGlobalPosition() - centre;
            ASSERT_NEAR(seen.length(), offset.length(), 1e-9);
            ASSERT_NEAR(seen.y, 0.0, 1e-9);
            // In the holder's frame each cube keeps its offset, so the order around the player
            // stays.
            ASSERT_TRUE(vectorsNear(seen, right * offset.x + up * offset.y - direction * offset.z, 1e-9));
            ASSERT_TRUE(vectorsNear(ring.getGlobalUpVector(), {0, 1, 0}, 1e-12));
        }
    }
    // 2π / atan(0.07) is about 89.9, so the total first reaches a full turn after 90 steps.
    EXPECT_EQ(frames, 90) << "about 90 frames a turn";
}

// A thrown cube turns toward each target without rolling: its right side stays level, however
// steeply its earlier flights went.
TEST_F(AroundCubesTest, ThrownCubesTurnWithoutRolling) {
    const fk_Vector targets[] = {
        {0.0, -200.0, -150.0},
        {300.0, 250.0, 40.0},
        {-120.0, -90.0, 260.0},
        {80.0, 400.0, -30.0},
    };
    for (const fk_Vector& t : targets) {
        SCOPED_TRACE(::testing::Message() << t.x << ", " << t.y << ", " << t.z);
        cubes.addStock();
        cubes.throwCube(playerStart + t);
        // clearStock frees every slot at the end of each case, so the next lift and throw use slot
        // 0 again.
        const fk_Model& cube = cubes.getThrownModel(0);
        // The cube starts from its rest place, kRestHeight above playerStart, so its aim is t
        // minus that lift.
        const fk_Vector aim = t - restLift;
        EXPECT_TRUE(vectorsNear(cube.getGlobalDirection(), aim / aim.length(), 1e-12));
        const fk_Vector right = cube.getGlobalDirection().cross(cube.getGlobalUpVector());
        EXPECT_NEAR(right.y, 0.0, 1e-12);
        EXPECT_GT(cube.getGlobalUpVector().y, 0.0);
        cubes.clearStock();
    }
}

TEST_F(AroundCubesTest, DrawFlagsAndPicturesFollowTheSlots) {
    fk_World scene;
    // Listing the cubes puts each cube model and every picture mesh in the scene, but not the two
    // holders.
    cubes.addToScene(&scene);
    EXPECT_FALSE(listed(scene, &cubes.getRingHolder()));
    EXPECT_FALSE(listed(scene, &cubes.getThrowHolder()));
    for (int i = 0; i < AroundCubes::kSlots; ++i) {
        EXPECT_TRUE(listed(scene, &cubes.getRingModel(i)));
        EXPECT_TRUE(listed(scene, &cubes.getThrownModel(i)));
        EXPECT_TRUE(pictureListed(scene, cubes.getRingPicture(i)));
        EXPECT_TRUE(pictureListed(scene, cubes.getThrownPicture(i)));
    }

    cubes.addStock();
    cubes.addStock();
    cubes.addStock();
    cubes.throwCube(nowhere);
    cubes.throwCube(nowhere);
    cubes.addStock();
    ASSERT_EQ(slotStates(cubes), "FFSS--");
    // The first pass checks the mixed states "FFSS--". The second pass, after clearStock, checks
    // that every slot's flags and pictures go back to hidden.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        updateCubeDrawFlags(cubes);
        // Pictures are listed or removed per slot, while the cube models stay listed and are shown
        // or hidden only through their draw flags.
        showCubePictures(cubes, &scene);
        for (int i = 0; i < AroundCubes::kSlots; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(cubes.getRingModel(i).getDrawFlags(), cubes.isStocked(i) ? 7u : 0u);
            EXPECT_EQ(cubes.getThrownModel(i).getDrawFlags(), cubes.isThrown(i) ? 7u : 0u);
            EXPECT_EQ(pictureListed(scene, cubes.getRingPicture(i)), cubes.isStocked(i));
            EXPECT_EQ(pictureListed(scene, cubes.getThrownPicture(i)), cubes.isThrown(i));
            EXPECT_TRUE(listed(scene, &cubes.getRingModel(i))) << "the cube models stay listed";
            EXPECT_TRUE(listed(scene, &cubes.getThrownModel(i)));
        }
        cubes.clearStock();
    }
}

TEST_F(AroundCubesTest, PicturesAreSeenWhereTheirCubesAreAndFaceTheirWay) {
    cubes.addStock();
    cubes.addStock();
    cubes.addStock();
    // Three lifts and one throw leave slot 0 flying and slots 1 and 2 stocked. The seven frames
    // then move the flying cube and turn the ring.
    cubes.throwCube(playerStart + fk_Vector(-200.0, -40.0, 90.0));
    Target enemy(nowhere, 10.0);
    for (int frame = 0; frame < 7; ++frame) playFrame(enemy);
    // Pictures are placed only on request, so their positions reflect the cubes after the seven
    // frames.
    cubes.placePictures();
    for (int i = 0; i < AroundCubes::kSlots; ++i) {
        SCOPED_TRACE(i);
        const CharacterModel& ring = cubes.getRingPicture(i);
        const CharacterModel& thrown = cubes.getThrownPicture(i);
        EXPECT_TRUE(vectorsNear(ring.root.getGlobalPosition(), cubes.getRingModel(i).getGlobalPosition()));
        EXPECT_TRUE(vectorsNear(ring.root.getGlobalDirection(), cubes.getRingModel(i).getGlobalDirection()));
        EXPECT_TRUE(vectorsNear(thrown.root.getGlobalPosition(), cubes.getThrownModel(i).getGlobalPosition()));
        EXPECT_TRUE(vectorsNear(thrown.root.getGlobalDirection(), cubes.getThrownModel(i).getGlobalDirection()));
        // The picture's mesh goes where its root goes.
        EXPECT_TRUE(vectorsNear(ring.meshModels[1]->getGlobalPosition(), ring.root.getGlobalPosition(), 1e-9));
    }
    EXPECT_FALSE(vectorsNear(cubes.getRingPicture(0).root.getGlobalDirection(), {0, 0, -1}))
        << "the ring has turned, and its pictures with it";
}

// --- the pictures' files ---

std::string joined(const std::vector<std::string>& texts) {
    // Quotes each message so that an empty or spaced text stays visible in a failure report.
    std::string all;
    for (const std::string& t : texts) all += "\"" + t + "\" ";
    return all;
}

TEST(AroundCubesPictures, TheDataSetsPicturesLoadWithoutAMessage) {
    WorkingFolder folder(dataFolder());
    AroundCubes cubes(playerStart);
    EXPECT_TRUE(messages.empty()) << joined(messages);
    for (int i = 0; i < AroundCubes::kSlots; ++i) {
        for (const CharacterModel* picture : {&cubes.getRingPicture(i), &cubes.getThrownPicture(i)}) {
            // Each picture from the data set has two joints and is reported as linked.
            EXPECT_EQ(picture->jointCount, 2);
            EXPECT_TRUE(picture->linked);
        }
    }
}

struct MissingCase {
    const char* file;
    const char* message;
};

// Each of the twelve pictures tells of its own failure; the cubes are built all the same.
TEST(AroundCubesPictures, AMissingFileIsToldOncePerPicture) {
    // Each case leaves out one file and names the message expected for it.
    const MissingCase cases[] = {
        {"aroundcube.mqo", "[aroundcube.mqo] Read Error."},
        {"aroundcube.fkc", "[aroundcube.fkc] Read Error."},
    };
    for (const MissingCase& c : cases) {
        SCOPED_TRACE(c.file);
        // mkdtemp replaces the X's in the pattern with a unique name and creates that folder.
        char pattern[] = "/tmp/around_cubes_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        const std::filesystem::path root = pattern;
        // The subfolder copies the data set's layout, so the cubes look for their files where they
        // would in the data folder.
        std::filesystem::create_directory(root / "quorvane_graph");
        // All three files are copied except the one this case leaves out.
        for (const char* name : {"aroundcube.mqo", "aroundcube.fkc", "aroundcube.png"})
            if (std::string(name) != c.file)
                std::filesystem::copy_file(dataPath(std::string("quorvane_graph/") + name),
                                           root / "quorvane_graph" / name);
        {
            WorkingFolder folder(root);
            AroundCubes cubes(playerStart);
            // Six slots, each with a ring picture and a thrown picture, give twelve identical
            // messages.
            EXPECT_EQ(messages, std::vector<std::string>(2 * AroundCubes::kSlots, c.message)) << joined(messages);
            // The cube models are still placed and shaped even though their pictures failed to
            // load.
            EXPECT_TRUE(
                vectorsNear(cubes.getRingModel(3).getGlobalPosition(), playerStart + AroundCubes::ringOffset(3)));
            EXPECT_NE(cubes.getRingModel(3).getShape(), nullptr);
        }
        // The inner scope has already returned the working folder, so the temporary folder is no
        // longer current when it is removed.
        std::filesystem::remove_all(root);
    }
}

}   // namespace
