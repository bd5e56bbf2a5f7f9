#include "platform/timer.h"

#include <cerrno>
#include <ctime>

namespace {

DWORD timeOffset = 0;

uint64_t monotonicMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
}

}   // namespace

DWORD timeGetTime() {
    // Truncation to 32 bits is the wrap the callers expect.
    return static_cast<DWORD>(monotonicMilliseconds() + timeOffset);
}

void Sleep(DWORD milliseconds) {
    timespec remaining{};
    remaining.tv_sec = static_cast<time_t>(milliseconds / 1000u);
    remaining.tv_nsec = static_cast<long>(milliseconds % 1000u) * 1000000L;
    // nanosleep on CLOCK_MONOTONIC with the remainder after each interruption: never shorter
    // than asked.
    while (clock_nanosleep(CLOCK_MONOTONIC, 0, &remaining, &remaining) == EINTR) {
    }
}

MMRESULT timeBeginPeriod(UINT) { return TIMERR_NOERROR; }
MMRESULT timeEndPeriod(UINT) { return TIMERR_NOERROR; }

void platformSetTimeOffset(DWORD offset) { timeOffset = offset; }
