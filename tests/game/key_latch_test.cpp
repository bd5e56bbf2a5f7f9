#include "game/key_latch.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

namespace {

// Stands in for the scene window behind the game's key source: keys are held or not, and the
// mouse pointer is outside the window, so a query that asked for insideOnly would read every key
// as up.
struct FakeKeys {
    std::set<char> chars;
    std::set<int> specials;

    bool isCharKeyDown(char key, bool insideOnly) const { return !insideOnly && chars.count(key) > 0; }
    bool isSpecialKeyDown(int code, bool insideOnly) const { return !insideOnly && specials.count(code) > 0; }
    void release() {
        chars.clear();
        specials.clear();
    }
};

using LatchedTest = bool (KeyLatch::*)(const KeySource&);

struct LatchedKey {
    const char* name;
    LatchedTest test;
    bool special;
    int code;   // an fk_SpecialKey, or the character
};

const LatchedKey latchedKeys[] = {
    {"Down", &KeyLatch::pressedDown, true, FK_DOWN},
    {"Left", &KeyLatch::pressedLeft, true, FK_LEFT},
    {"Right", &KeyLatch::pressedRight, true, FK_RIGHT},
    {"Up", &KeyLatch::pressedUp, true, FK_UP},
    {"C", &KeyLatch::pressedC, false, 'C'},
    {"V", &KeyLatch::pressedV, false, 'V'},
    {"X", &KeyLatch::pressedX, false, 'X'},
    {"Z", &KeyLatch::pressedZ, false, 'Z'},
    {"P", &KeyLatch::pressedP, false, 'P'},
    {"H", &KeyLatch::pressedH, false, 'H'},
    {"D", &KeyLatch::pressedD, false, 'D'},
    {"Q", &KeyLatch::pressedQ, false, 'Q'},
};

void hold(FakeKeys& keys, const LatchedKey& key) {
    if (key.special) keys.specials.insert(key.code);
    else keys.chars.insert(static_cast<char>(key.code));
}

// Each test answers true once per press of its own key, on the first call that finds it held,
// and again only after one of its calls has seen the key released.
TEST(KeyLatch, EachKeyFiresOncePerPress) {
    for (const LatchedKey& key : latchedKeys) {
        SCOPED_TRACE(key.name);
        KeyLatch latch;
        FakeKeys keys;
        const KeySource source(keys);
        hold(keys, key);
        EXPECT_TRUE((latch.*key.test)(source)) << "held when first asked";
        for (int frame = 0; frame < 30; ++frame) EXPECT_FALSE((latch.*key.test)(source));
        keys.release();
        EXPECT_FALSE((latch.*key.test)(source));
        EXPECT_FALSE((latch.*key.test)(source));
        hold(keys, key);
        EXPECT_TRUE((latch.*key.test)(source)) << "pressed again";
        EXPECT_FALSE((latch.*key.test)(source));
    }
}

// Holding one key fires its own test only: every test asks for its own key.
TEST(KeyLatch, EachTestAsksForItsOwnKey) {
    for (const LatchedKey& held : latchedKeys) {
        KeyLatch latch;
        FakeKeys keys;
        const KeySource source(keys);
        hold(keys, held);
        for (const LatchedKey& asked : latchedKeys)
            EXPECT_EQ((latch.*asked.test)(source), &held == &asked) << held.name << " held, " << asked.name << " asked";
    }
}

TEST(KeyLatch, KeysKeepIndependentFlags) {
    KeyLatch latch;
    FakeKeys keys;
    const KeySource source(keys);
    keys.chars = {'D', 'Q'};
    EXPECT_TRUE(latch.pressedD(source));
    EXPECT_TRUE(latch.pressedQ(source));
    keys.chars = {'D'};   // D stays held, Q is released
    EXPECT_FALSE(latch.pressedQ(source));
    keys.chars = {'D', 'Q'};
    EXPECT_TRUE(latch.pressedQ(source));
    EXPECT_FALSE(latch.pressedD(source));
    keys.chars = {'Q'};   // and the reverse
    EXPECT_FALSE(latch.pressedD(source));
    keys.chars = {'Q', 'D'};
    EXPECT_TRUE(latch.pressedD(source));
    EXPECT_FALSE(latch.pressedQ(source));
}

// A flag learns of a release only through its own test: a release no test saw does not make the
// key ready again, and a press between two tests is missed.
TEST(KeyLatch, OnlyItsOwnTestSeesARelease) {
    KeyLatch latch;
    FakeKeys keys;
    const KeySource source(keys);
    keys.chars = {'P'};
    EXPECT_TRUE(latch.pressedP(source));
    keys.chars.clear();
    EXPECT_FALSE(latch.pressedH(source));   // another key's test sees nothing of P
    keys.chars = {'P'};
    EXPECT_FALSE(latch.pressedP(source));   // the release went unseen: still the same press
    keys.chars.clear();
    EXPECT_FALSE(latch.pressedP(source));
    keys.chars = {'P'};
    EXPECT_TRUE(latch.pressedP(source));
}

TEST(KeyLatch, SpaceReadsHeldOnEveryCall) {
    KeyLatch latch;
    FakeKeys keys;
    const KeySource source(keys);
    EXPECT_FALSE(latch.holdingSpace(source));
    keys.chars = {' '};
    for (int frame = 0; frame < 5; ++frame) EXPECT_TRUE(latch.holdingSpace(source));
    keys.chars.clear();
    EXPECT_FALSE(latch.holdingSpace(source));
    keys.chars = {' '};
    EXPECT_TRUE(latch.holdingSpace(source));
}

}   // namespace
