#pragma once

// The page that a test and the game it runs share when the game's clock is stepped by the test
// (see lockstep_clock.cpp): the test sets the time, the game's main thread says where it waits.

#include <atomic>
#include <cstdint>

namespace lockstep {

struct Shared {
    std::atomic<int64_t> nowNs;           // the monotonic clock's reading, set by the test
    std::atomic<int64_t> mainWakeNs;      // when the main thread's current sleep ends
    std::atomic<uint32_t> mainSleeping;   // 1 while the main thread sleeps
    std::atomic<uint32_t> mainSleeps;     // sleeps the main thread has begun
    std::atomic<uint32_t> frames;         // passes of the frame limiter that went on to a frame
    std::atomic<uint32_t> readsSinceSleep;
};

}   // namespace lockstep
