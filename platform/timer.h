#pragma once

#include <cstdint>

// The Windows multimedia timer and sleep calls the game makes, over the monotonic clock.
typedef uint32_t DWORD;
typedef unsigned int UINT;
typedef UINT MMRESULT;

constexpr MMRESULT TIMERR_NOERROR = 0;

// Milliseconds since an arbitrary start, as a 32-bit count that wraps; take differences of two
// readings as unsigned 32-bit values.
DWORD timeGetTime();

// Sleeps at least the given milliseconds, resuming after signals; 0 returns at once.
void Sleep(DWORD milliseconds);

// The monotonic clock already has millisecond resolution: both calls accept any period and
// answer TIMERR_NOERROR.
MMRESULT timeBeginPeriod(UINT period);
MMRESULT timeEndPeriod(UINT period);

// Adds a fixed offset to every timeGetTime reading, so that tests can start the count just
// before it wraps. 0 by default.
void platformSetTimeOffset(DWORD offset);
