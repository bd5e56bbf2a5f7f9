#include "game/play_timer.h"

#include <gtest/gtest.h>

namespace {

constexpr double frameStep = PlayTimer::kFrameStep;   // what the play frame adds

TEST(PlayTimer, CountsFromZero) {
    PlayTimer timer;
    EXPECT_EQ(timer.getTime(), 0.0);
    for (int frame = 0; frame < 60 * 90; ++frame) timer.addTime(frameStep);
    EXPECT_NEAR(timer.getTime(), 90.0, 1e-6);
}

// The screens show whole hundredths, cut toward zero, never rounded up.
TEST(PlayTimer, HundredthsAreTruncated) {
    struct Case {
        double seconds;
        int hundredths;
    };
    const Case cases[] = {
        {0.0, 0}, {0.0099, 0}, {frameStep, 1}, {2 * frameStep, 3}, {0.5, 50}, {1.23999, 123}, {999.95, 99995},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        PlayTimer timer;
        timer.addTime(c.seconds);
        EXPECT_EQ(timer.getHundredths(), c.hundredths);
    }
}

struct CapCase {
    double before;
    double added;
    double after;
};

TEST(PlayTimer, StopsAddingAbove999Point9) {
    const CapCase cases[] = {
        {999.8, 0.05, 999.8 + 0.05}, {999.9, 0.05, 999.9 + 0.05},   // exactly at the cap: still adds
        {999.9, 5.0, 999.9 + 5.0},   {999.9000001, 0.05, 999.9000001}, {1004.9, 1.0, 1004.9},
    };
    for (const CapCase& c : cases) {
        SCOPED_TRACE(c.before);
        PlayTimer timer;
        timer.addTime(c.before);
        ASSERT_EQ(timer.getTime(), c.before);
        timer.addTime(c.added);
        EXPECT_EQ(timer.getTime(), c.after);
    }
}

// Frame by frame the time stops growing at the first total above 999.9 (after about 16 minutes
// 40 seconds of play); reset then starts again from 0.
TEST(PlayTimer, StopsAtTheFirstTotalAboveTheCapAndResets) {
    PlayTimer timer;
    int frames = 0;
    while (timer.getTime() <= 999.9 && frames < 100000) {
        timer.addTime(frameStep);
        ++frames;
    }
    const double capped = timer.getTime();
    EXPECT_GT(capped, 999.9);
    EXPECT_LE(capped, 999.9 + frameStep);
    EXPECT_NEAR(frames / 60.0, 1000.0 - 0.1, 0.02);
    for (int frame = 0; frame < 600; ++frame) timer.addTime(frameStep);
    EXPECT_EQ(timer.getTime(), capped);

    timer.reset();
    EXPECT_EQ(timer.getTime(), 0.0);
    timer.addTime(frameStep);
    EXPECT_EQ(timer.getTime(), frameStep);
}

}   // namespace
