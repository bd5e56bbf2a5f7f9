#include "game/frame_limiter.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A fake millisecond clock: it stands still until a sleep or the test moves it.
struct FakeClock {
    uint32_t now = 0;
    int sleeps = 0;
    bool sleptOtherThanOneMs = false;
    std::vector<uint32_t> periodsBegun, periodsEnded;
};
FakeClock fake;

// A wait that sleeps this often has lost its bound; the limiter gives no way back, so the test
// program ends here instead of hanging.
constexpr int sleepLimit = 100000;

uint32_t fakeNow() { return fake.now; }
void fakeSleep(uint32_t milliseconds) {
    if (milliseconds != 1) fake.sleptOtherThanOneMs = true;
    fake.now += milliseconds;
    if (++fake.sleeps > sleepLimit) {
        std::fprintf(stderr, "frame limiter: the wait does not end\n");
        std::_Exit(1);
    }
}
void fakeBegin(uint32_t milliseconds) { fake.periodsBegun.push_back(milliseconds); }
void fakeEnd(uint32_t milliseconds) { fake.periodsEnded.push_back(milliseconds); }

const FrameClock fakeClock{fakeNow, fakeSleep, fakeBegin, fakeEnd};

struct Tick {
    bool drawn;
    int sleeps;
    uint32_t release;   // clock when tick returned, relative to the run's first reading
};

// One run of a limiter at 60 frames a second on the fake clock, opened by its first tick at the
// given reading. Release times are told relative to that reading.
class PacedRun {
public:
    PacedRun(bool allowSkip, uint32_t firstReading) : limiter(60, allowSkip, fakeClock) {
        fake.now = firstReading;
        fake.sleeps = 0;
        origin = firstReading;
        limiter.tick();
    }
    Tick tick() {
        const int sleepsBefore = fake.sleeps;
        limiter.tick();
        return {limiter.isDrawFrame(), fake.sleeps - sleepsBefore, fake.now - origin};
    }
    std::vector<Tick> ticks(int count) {
        std::vector<Tick> result;
        for (int i = 0; i < count; ++i) result.push_back(tick());
        return result;
    }
    // Moves the clock to the given time after the first reading: the pass took that long.
    void clockAt(uint32_t sinceOrigin) { fake.now = origin + sinceOrigin; }

    FrameLimiter limiter;
    uint32_t origin;
};

class FrameLimiterTest : public ::testing::Test {
protected:
    void SetUp() override { fake = FakeClock{}; }
    void TearDown() override { EXPECT_FALSE(fake.sleptOtherThanOneMs) << "slept other than 1 ms"; }
};

TEST(FrameLimiterLifetime, RaisesTheTimerResolutionWhileItExists) {
    fake = FakeClock{};
    {
        FrameLimiter limiter(60, true, fakeClock);
        EXPECT_EQ(fake.periodsBegun, std::vector<uint32_t>{1});
        EXPECT_TRUE(fake.periodsEnded.empty());
        EXPECT_FALSE(limiter.isDrawFrame());
    }
    EXPECT_EQ(fake.periodsEnded, std::vector<uint32_t>{1});
}

TEST_F(FrameLimiterTest, FirstTickReturnsAtOnceWithAFrameToDraw) {
    for (bool allowSkip : {true, false}) {
        PacedRun run(allowSkip, 5000);
        EXPECT_TRUE(run.limiter.isDrawFrame());
        EXPECT_EQ(fake.sleeps, 0);
        EXPECT_EQ(fake.now, 5000u);
        EXPECT_EQ(run.limiter.getSecondStart(), 5000u);
        EXPECT_EQ(run.limiter.getFrameCount(), 1u);
    }
}

// On time, a second holds 60 frames released just after the slots 16, 33, 49, 66, ... 983, 999
// (the period is the float just below 1000/60); the first gap of a run is two periods, and each
// new second starts at the reading after its 60th frame, so nothing drifts.
void expectPacedAt60(const std::vector<Tick>& ticks) {
    // ticks[i] is tick i + 2 of the run (the first tick opened it).
    ASSERT_EQ(ticks.size(), 5u * 60u - 1u);
    std::vector<uint32_t> releases;
    for (const Tick& t : ticks) {
        ASSERT_TRUE(t.drawn);
        releases.push_back(t.release);
    }
    EXPECT_EQ(releases[0], 34u);   // tick 2 waits for slot 2 (33 ms)
    EXPECT_EQ(releases[1], 50u);   // slot 3 is 49, not 50: the float period
    EXPECT_EQ(releases[2], 67u);
    EXPECT_EQ(releases[57], 984u);    // tick 59
    EXPECT_EQ(releases[58], 1000u);   // tick 60, the last of the first second
    EXPECT_EQ(releases[59], 1017u);   // tick 61 waits for slot 1 of the second second
    for (int second = 1; second <= 4; ++second)
        EXPECT_EQ(releases[60 * second - 2], 1000u * second) << "second " << second;
    for (size_t i = 1; i < releases.size(); ++i) {
        const uint32_t gap = releases[i] - releases[i - 1];
        EXPECT_TRUE(gap == 16 || gap == 17) << "gap " << gap << " before tick " << i + 2;
    }
}

TEST_F(FrameLimiterTest, PacesSixtyFramesASecondWithoutDrift) {
    for (bool allowSkip : {true, false}) {
        SCOPED_TRACE(allowSkip);
        PacedRun run(allowSkip, 5000);
        expectPacedAt60(run.ticks(5 * 60 - 1));
    }
}

// The millisecond count wraps after about 49.7 days; pacing across the wrap is the same as
// anywhere else, with no early release and no long wait.
TEST_F(FrameLimiterTest, PacesAcrossTheClockWrapAsAnywhereElse) {
    for (uint32_t firstReading :
         {0xFFFFFFFFu - 4u, 0xFFFFFFFFu - 16u, 0xFFFFFFFFu - 999u, 0xFFFFFFFFu, 0x7FFFFFFFu - 2u}) {
        for (bool allowSkip : {true, false}) {
            SCOPED_TRACE(testing::Message() << firstReading << (allowSkip ? " skip" : " no skip"));
            PacedRun run(allowSkip, firstReading);
            expectPacedAt60(run.ticks(5 * 60 - 1));
        }
    }
}

struct LateCase {
    uint32_t clock;   // reading when tick 3 begins; its slot is 49 ms, that of tick 4 is 66 ms
    bool drawnWithSkip;
    int sleeps;   // the same with and without skipping
    uint32_t release;
};

const LateCase lateCases[] = {
    {40, true, 10, 50},   // early: waits for the first reading after its slot
    {49, true, 1, 50},    // on the slot itself: one more sleep
    {50, true, 0, 50},    // just after its slot
    {60, true, 0, 60},    // late by less than a period: drawn at once
    {66, true, 0, 66},    // on the next frame's slot: not yet past it
    {67, false, 0, 67},   // past the next frame's slot: skipped
    {400, false, 0, 400},
};

TEST_F(FrameLimiterTest, SkipsOnlyAFrameThatIsPastTheNextSlot) {
    for (uint32_t firstReading : {0u, 0xFFFFFFFFu - 40u}) {
        for (const LateCase& c : lateCases) {
            SCOPED_TRACE(testing::Message() << firstReading << " +" << c.clock);
            PacedRun run(true, firstReading);
            run.tick();   // tick 2, released at 34
            run.clockAt(c.clock);
            const Tick late = run.tick();
            EXPECT_EQ(late.drawn, c.drawnWithSkip);
            EXPECT_EQ(late.sleeps, c.sleeps);
            EXPECT_EQ(late.release, c.release);
            // The answer stands until the next tick, whatever the clock does meanwhile.
            fake.now += 500;
            EXPECT_EQ(run.limiter.isDrawFrame(), c.drawnWithSkip);
        }
    }
}

TEST_F(FrameLimiterTest, WithoutSkippingDrawsEveryFrameAndReleasesLateOnesAtOnce) {
    for (uint32_t firstReading : {0u, 0xFFFFFFFFu - 40u}) {
        for (const LateCase& c : lateCases) {
            SCOPED_TRACE(testing::Message() << firstReading << " +" << c.clock);
            PacedRun run(false, firstReading);
            run.tick();
            run.clockAt(c.clock);
            const Tick late = run.tick();
            EXPECT_TRUE(late.drawn);
            EXPECT_EQ(late.sleeps, c.sleeps);
            EXPECT_EQ(late.release, c.release);
        }
    }
}

// After a delay of less than a second the loop runs back-to-back skipped passes until it is
// within one period of its schedule, then draws and is paced again.
TEST_F(FrameLimiterTest, SkipsUntilBackOnScheduleThenPacesAgain) {
    for (uint32_t firstReading : {700u, 0xFFFFFFFFu - 100u}) {
        SCOPED_TRACE(firstReading);
        PacedRun run(true, firstReading);
        run.tick();         // tick 2 at 34
        run.clockAt(250);   // the pass after tick 2 took 216 ms
        const std::vector<Tick> ticks = run.ticks(16);
        for (int i = 0; i < 12; ++i) {   // ticks 3 to 14: the slots of ticks 4 to 15 are behind
            EXPECT_FALSE(ticks[i].drawn) << "tick " << i + 3;
            EXPECT_EQ(ticks[i].sleeps, 0);
            EXPECT_EQ(ticks[i].release, 250u);
        }
        // Tick 15: its own slot (249 ms) has passed and that of tick 16 (266 ms) is ahead.
        EXPECT_TRUE(ticks[12].drawn);
        EXPECT_EQ(ticks[12].sleeps, 0);
        EXPECT_EQ(ticks[12].release, 250u);
        for (int i = 13; i < 16; ++i) EXPECT_TRUE(ticks[i].drawn);
        EXPECT_EQ(ticks[13].release, 267u);
        EXPECT_EQ(ticks[14].release, 284u);
        EXPECT_EQ(ticks[15].release, 300u);
    }
}

// A stall of more than a second: the tick that ends it is skipped (or, without skipping, drawn)
// without waiting, a new second begins right after it, and pacing resumes at 60 frames a second
// from there.
TEST_F(FrameLimiterTest, AStallOverASecondOpensANewSecond) {
    for (bool allowSkip : {true, false}) {
        SCOPED_TRACE(allowSkip);
        PacedRun run(allowSkip, 0xFFFFFA00u);
        run.tick();
        run.clockAt(4000);   // wraps during the stall
        const Tick ending = run.tick();
        EXPECT_EQ(ending.drawn, !allowSkip);
        EXPECT_EQ(ending.sleeps, 0);
        EXPECT_EQ(ending.release, 4000u);
        EXPECT_EQ(run.limiter.getSecondStart(), run.origin + 4000);
        EXPECT_EQ(run.limiter.getFrameCount(), 0u);
        const std::vector<Tick> after = run.ticks(61);
        for (const Tick& t : after) EXPECT_TRUE(t.drawn);
        EXPECT_EQ(after[0].release, 4017u);
        EXPECT_EQ(after[1].release, 4034u);
        EXPECT_EQ(after[59].release, 5000u);
        EXPECT_EQ(after[60].release, 5017u);
    }
}

// A new second begins once a whole second has passed since the last one began, measured by the
// clock after the frame's wait.
TEST_F(FrameLimiterTest, ANewSecondBeginsAfterAWholeSecond) {
    PacedRun run(true, 0xFFFFFFF0u);
    run.ticks(58);   // ticks 2 to 59, the last released at 984
    EXPECT_EQ(run.limiter.getFrameCount(), 59u);
    EXPECT_EQ(run.limiter.getSecondStart(), run.origin);
    run.tick();   // tick 60, released at 1000
    EXPECT_EQ(run.limiter.getFrameCount(), 0u);
    EXPECT_EQ(run.limiter.getSecondStart(), run.origin + 1000);
}

TEST_F(FrameLimiterTest, SlotsWrapWithTheClock) {
    PacedRun run(true, 0xFFFFFFF0u);
    EXPECT_EQ(run.limiter.slot(0), 0xFFFFFFF0u);
    EXPECT_EQ(run.limiter.slot(1), 0x00000000u);   // 16 ms after the first reading
    EXPECT_EQ(run.limiter.slot(60), 999u - 16u);
    // A frame number far past any second: 16.666666 x (2^32 - 1) ms is 71582785519 ms, taken
    // modulo 2^32 without ever converting a double of 2^32 or more to 32 bits.
    EXPECT_EQ(run.limiter.slot(0xFFFFFFFFu), 0xFFFFFFF0u + 2863308783u);
}

}   // namespace
