#include "game/key_latch.h"

#include "kit/window/window.h"

bool KeyLatch::latch(Key key, bool held) {
    if (!latched[key] && held) {
        latched[key] = true;
        return true;
    }
    if (!held) latched[key] = false;
    return false;
}

// The game's key source is the scene window.
template bool KeyLatch::pressedDown<fk_Window>(const fk_Window&);
template bool KeyLatch::pressedLeft<fk_Window>(const fk_Window&);
template bool KeyLatch::pressedRight<fk_Window>(const fk_Window&);
template bool KeyLatch::pressedUp<fk_Window>(const fk_Window&);
template bool KeyLatch::pressedC<fk_Window>(const fk_Window&);
template bool KeyLatch::pressedV<fk_Window>(const fk_Window&);
template bool KeyLatch::pressedX<fk_Window>(const fk_Window&);
template bool KeyLatch::pressedZ<fk_Window>(const fk_Window&);
template bool KeyLatch::pressedP<fk_Window>(const fk_Window&);
template bool KeyLatch::pressedH<fk_Window>(const fk_Window&);
template bool KeyLatch::pressedD<fk_Window>(const fk_Window&);
template bool KeyLatch::pressedQ<fk_Window>(const fk_Window&);
template bool KeyLatch::holdingSpace<fk_Window>(const fk_Window&) const;
