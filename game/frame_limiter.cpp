#include "game/frame_limiter.h"

#include <cmath>

#include "platform/timer.h"

namespace {

uint32_t platformNow() { return timeGetTime(); }
void platformSleep(uint32_t milliseconds) { Sleep(milliseconds); }
void platformBeginPeriod(uint32_t milliseconds) { timeBeginPeriod(milliseconds); }
void platformEndPeriod(uint32_t milliseconds) { timeEndPeriod(milliseconds); }

// later - earlier as a signed count: positive when later lies after earlier, also across the
// wrap of the millisecond count.
int32_t since(uint32_t later, uint32_t earlier) { return static_cast<int32_t>(later - earlier); }

}   // namespace

const FrameClock& platformFrameClock() {
    static const FrameClock clock{platformNow, platformSleep, platformBeginPeriod, platformEndPeriod};
    return clock;
}

FrameLimiter::FrameLimiter(unsigned int framesPerSecond, bool allowSkip, const FrameClock& clock)
    : timer(clock), period(static_cast<float>(1000.0 / framesPerSecond)), allowSkip(allowSkip) {
    timer.beginPeriod(1);
}

FrameLimiter::~FrameLimiter() { timer.endPeriod(1); }

uint32_t FrameLimiter::slot(uint32_t frame) const {
    // The offset is taken modulo 2^32 while still a double, so that no value of 2^32 or more is
    // ever converted to a 32-bit integer; the sum then wraps like the clock does.
    const double offset = std::trunc(static_cast<double>(period) * frame);
    return start + static_cast<uint32_t>(std::fmod(offset, 4294967296.0));
}

void FrameLimiter::tick() {
    frameCount += 1;
    if (firstTick) {
        start = timer.now();
        drawThisFrame = true;
        firstTick = false;
        return;
    }

    uint32_t reading = timer.now();
    if (allowSkip && since(reading, slot(frameCount + 1)) > 0) {
        drawThisFrame = false;
    } else {
        const uint32_t due = slot(frameCount);
        while (since(reading, due) <= 0) {
            timer.sleep(1);
            reading = timer.now();
        }
        drawThisFrame = true;
    }

    if (timer.now() - start >= 1000) {
        start = timer.now();
        frameCount = 0;
    }
}
