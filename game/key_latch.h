#pragma once

// Turns the held state of keys into presses: each latched test answers true on the first call
// that finds its key held after a call that found it released (or after construction), and
// false on every other call, so that a key held over many frames acts once. Each key has its
// own flag, which learns of a release only through its own test: a press that starts and ends
// between two tests of its key is missed.
//
// The tests poll a key source with the scene window's queries (fk_Window in the game):
//   bool isCharKeyDown(char key, bool insideOnly) const;   letters as upper case, ' ' Space
//   bool isSpecialKeyDown(int code, bool insideOnly) const;
// always with insideOnly false, so the mouse position plays no part.
class KeyLatch {
public:
    KeyLatch() = default;

    // Arrow keys by the scene window's special key codes: 16 Left, 17 Right, 18 Up, 19 Down.
    template <class Keys> bool pressedDown(const Keys& keys) { return special(Down, 19, keys); }
    template <class Keys> bool pressedLeft(const Keys& keys) { return special(Left, 16, keys); }
    template <class Keys> bool pressedRight(const Keys& keys) { return special(Right, 17, keys); }
    template <class Keys> bool pressedUp(const Keys& keys) { return special(Up, 18, keys); }
    template <class Keys> bool pressedC(const Keys& keys) { return character(C, 'C', keys); }
    template <class Keys> bool pressedV(const Keys& keys) { return character(V, 'V', keys); }
    template <class Keys> bool pressedX(const Keys& keys) { return character(X, 'X', keys); }
    template <class Keys> bool pressedZ(const Keys& keys) { return character(Z, 'Z', keys); }
    template <class Keys> bool pressedP(const Keys& keys) { return character(P, 'P', keys); }
    template <class Keys> bool pressedH(const Keys& keys) { return character(H, 'H', keys); }
    template <class Keys> bool pressedD(const Keys& keys) { return character(D, 'D', keys); }
    template <class Keys> bool pressedQ(const Keys& keys) { return character(Q, 'Q', keys); }

    // True on every call while Space is held; no latch.
    template <class Keys> bool holdingSpace(const Keys& keys) const {
        return keys.isCharKeyDown(' ', false);
    }

private:
    enum Key { Down, Left, Right, Up, C, V, X, Z, P, H, D, Q, KeyCount };

    template <class KeySource> bool special(Key key, int code, const KeySource& keys) {
        return latch(key, keys.isSpecialKeyDown(code, false));
    }
    template <class KeySource> bool character(Key key, char code, const KeySource& keys) {
        return latch(key, keys.isCharKeyDown(code, false));
    }
    // Answers true when the key is held and its flag was clear; a released key clears it.
    bool latch(Key key, bool held);

    bool latched[KeyCount] = {};
};
