#pragma once

#include "game/key_source.h"

// Turns the held state of keys into presses: each latched test answers true on the first call
// that finds its key held after a call that found it released (or after construction), and
// false on every other call, so that a key held over many frames acts once. Each key has its
// own flag, which learns of a release only through its own test: a press that starts and ends
// between two tests of its key is missed.
//
// The tests poll the game's key source always with insideOnly false, so the mouse position
// plays no part.
class KeyLatch {
public:
    KeyLatch() = default;

    bool pressedDown(const KeySource& keys) { return special(downLatched, FK_DOWN, keys); }
    bool pressedLeft(const KeySource& keys) { return special(leftLatched, FK_LEFT, keys); }
    bool pressedRight(const KeySource& keys) { return special(rightLatched, FK_RIGHT, keys); }
    bool pressedUp(const KeySource& keys) { return special(upLatched, FK_UP, keys); }
    bool pressedC(const KeySource& keys) { return character(cLatched, 'C', keys); }
    bool pressedV(const KeySource& keys) { return character(vLatched, 'V', keys); }
    bool pressedX(const KeySource& keys) { return character(xLatched, 'X', keys); }
    bool pressedZ(const KeySource& keys) { return character(zLatched, 'Z', keys); }
    bool pressedP(const KeySource& keys) { return character(pLatched, 'P', keys); }
    bool pressedH(const KeySource& keys) { return character(hLatched, 'H', keys); }
    bool pressedD(const KeySource& keys) { return character(dLatched, 'D', keys); }
    bool pressedQ(const KeySource& keys) { return character(qLatched, 'Q', keys); }

    // True on every call while Space is held; no latch.
    bool holdingSpace(const KeySource& keys) const { return keys.isCharKeyDown(' ', false); }

private:
    static bool special(bool& latched, fk_SpecialKey code, const KeySource& keys) {
        return latch(latched, keys.isSpecialKeyDown(code, false));
    }
    static bool character(bool& latched, char code, const KeySource& keys) {
        return latch(latched, keys.isCharKeyDown(code, false));
    }
    // Answers true when the key is held and its flag was clear; a released key clears it.
    static bool latch(bool& latched, bool held);

    bool downLatched = false;
    bool leftLatched = false;
    bool rightLatched = false;
    bool upLatched = false;
    bool cLatched = false;
    bool vLatched = false;
    bool xLatched = false;
    bool zLatched = false;
    bool pLatched = false;
    bool hLatched = false;
    bool dLatched = false;
    bool qLatched = false;
};
