#include "game/key_latch.h"

bool KeyLatch::latch(Key key, bool held) {
    if (!latched[key] && held) {
        latched[key] = true;
        return true;
    }
    if (!held) latched[key] = false;
    return false;
}
