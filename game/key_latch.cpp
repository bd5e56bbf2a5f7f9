/*
 * One shared latch turns each key's held state into single presses.
 */
#include "game/key_latch.h"

bool KeyLatch::latch(bool& latched, bool held) {
    if (!latched && held) {
        latched = true;
        return true;
    }
    if (!held) latched = false;
    return false;
}
