#pragma once

#include <cstdint>

// The clock and sleep the frame limiter paces on: the millisecond count (a wrapping unsigned
// 32-bit value), a sleep of at least the given milliseconds, and raising and restoring the
// timer resolution. The game uses the platform's timer; tests pace a limiter on a fake one.
struct FrameClock {
    uint32_t (*now)();
    void (*sleep)(uint32_t milliseconds);
    void (*beginPeriod)(uint32_t milliseconds);
    void (*endPeriod)(uint32_t milliseconds);
};

// timeGetTime, Sleep, timeBeginPeriod and timeEndPeriod of the platform layer.
const FrameClock& platformFrameClock();

// Paces the main loop at a fixed number of frames per second. Each pass calls tick once, first
// thing: it waits (sleeping 1 ms at a time) until the frame's slot has passed, or, when skipping
// is allowed and the loop is more than one frame behind, returns at once and flags the frame as
// one to compute but not draw. The schedule is measured again from the start of every second of
// pacing, so lateness never carries over more than a second.
//
// Slot k of a second is start + period * k, truncated to whole milliseconds and taken modulo
// 2^32, and it is compared with clock readings through their signed 32-bit difference: pacing
// across the wrap of the millisecond count is the same as anywhere else.
//
// While a limiter exists the timer resolution is raised to 1 ms.
class FrameLimiter {
public:
    // framesPerSecond must be at least 1.
    FrameLimiter(unsigned int framesPerSecond, bool allowSkip, const FrameClock& clock = platformFrameClock());
    ~FrameLimiter();
    FrameLimiter(const FrameLimiter&) = delete;
    FrameLimiter& operator=(const FrameLimiter&) = delete;

    // Paces one frame. The first tick of a run neither waits nor skips and opens the first
    // second. A later tick is skipped when the clock is past the slot of the frame after it;
    // otherwise it waits until the clock is past its own slot (a frame late by less than a
    // period is released at once). When a second or more has passed since the second began,
    // a new second begins.
    void tick();
    // Whether the frame paced by the last tick is to be drawn; false before the first tick.
    bool isDrawFrame() const { return drawThisFrame; }

    // --- the schedule, for pacing tools ---
    // Clock reading at which the current second of pacing began.
    uint32_t getSecondStart() const { return start; }
    // Ticks counted in the current second.
    uint32_t getFrameCount() const { return frameCount; }
    // Slot of the given frame of the current second, modulo 2^32.
    uint32_t slot(uint32_t frame) const;

private:
    FrameClock timer;
    uint32_t start = 0;
    float period;
    bool drawThisFrame = false;
    bool allowSkip;
    bool firstTick = true;
    uint32_t frameCount = 0;
};
