/*
 * Tests the platform's millisecond count and sleep against the steady clock. The count must
 * advance with real time and wrap past 2^32 without breaking unsigned differences, and a sleep
 * must last at least as long as asked, even when a signal interrupts it.
 */
#include "platform/timer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/time.h>

#include <chrono>

namespace {

using SteadyClock = std::chrono::steady_clock;

long long millisecondsBetween(SteadyClock::time_point a, SteadyClock::time_point b) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(b - a).count();
}

// Sleeps and answers the count's unsigned difference, checked against the steady clock read
// around it: at least the asked time, and no more than really passed.
DWORD sleepAndMeasure(DWORD milliseconds, DWORD* before = nullptr, DWORD* after = nullptr) {
    const SteadyClock::time_point outerStart = SteadyClock::now();
    const DWORD start = timeGetTime();
    Sleep(milliseconds);
    const DWORD end = timeGetTime();
    const SteadyClock::time_point outerEnd = SteadyClock::now();
    const DWORD difference = end - start;
    // The steady-clock readings bracket the count's readings, so the difference may not exceed
    // real time; the extra millisecond covers truncation to whole milliseconds.
    EXPECT_LE(static_cast<long long>(difference), millisecondsBetween(outerStart, outerEnd) + 1);
    if (before != nullptr) *before = start;
    if (after != nullptr) *after = end;
    return difference;
}

struct OffsetReset {
    // Restores a zero offset however the test ends, so later tests read an unshifted count.
    ~OffsetReset() { platformSetTimeOffset(0); }
};

}   // namespace

TEST(PlatformTimer, CountAdvancesWithRealTimeAndSleepIsNeverShort) {
    for (DWORD asked : {1u, 5u, 30u}) {
        SCOPED_TRACE(asked);
        EXPECT_GE(sleepAndMeasure(asked), asked);
    }
    EXPECT_EQ(timeBeginPeriod(1), TIMERR_NOERROR);
    EXPECT_EQ(timeEndPeriod(1), TIMERR_NOERROR);
}

TEST(PlatformTimer, WrapsWithoutAJumpInUnsignedDifferences) {
    OffsetReset reset;
    // Start the count 10 ms before 2^32.
    platformSetTimeOffset(0);
    // With the offset first zeroed, timeGetTime reads the raw count. For example, a raw 5000 gives
    // an offset of 2^32 - 5010, so the count starts at 2^32 - 10 and a 40 ms sleep ends near 30.
    platformSetTimeOffset(static_cast<DWORD>(0u - 10u - timeGetTime()));
    DWORD before = 0, after = 0;
    const DWORD difference = sleepAndMeasure(40, &before, &after);
    EXPECT_GT(before, 0xFFFF0000u) << "the count should start just before the wrap";
    EXPECT_LT(after, 1000u) << "the count should have wrapped";
    EXPECT_GE(difference, 40u);
}

namespace {
void onAlarm(int) {}
}   // namespace

TEST(PlatformTimer, SleepResumesAfterASignal) {
    struct sigaction action {};
    action.sa_handler = onAlarm;   // no SA_RESTART: the sleep is interrupted
    sigemptyset(&action.sa_mask);
    struct sigaction previous {};
    ASSERT_EQ(sigaction(SIGALRM, &action, &previous), 0);
    itimerval alarm{};
    alarm.it_value.tv_usec = 10000;   // 10 ms into a 60 ms sleep
    ASSERT_EQ(setitimer(ITIMER_REAL, &alarm, nullptr), 0);

    EXPECT_GE(sleepAndMeasure(60), 60u);

    sigaction(SIGALRM, &previous, nullptr);
}
