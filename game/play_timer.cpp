/*
 * Accumulates play time, testing before adding, so the final total overshoots 999.9 slightly.
 */
#include "game/play_timer.h"

void PlayTimer::addTime(double seconds) {
    if (time <= 999.9) time += seconds;
}
