#include "game/key_latch.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

namespace {

// Stands in for the scene window: keys are held or not, and the mouse pointer is outside the
// window, so a query that asked for insideOnly would read every key as up.
struct FakeKeys {
    std::set<char> chars;
    std::set<int> specials;

    bool isCharKeyDown(char key, bool insideOnly) const {
        return !insideOnly && chars.count(key) > 0;
    }
    bool isSpecialKeyDown(int code, bool insideOnly) const {
        return !insideOnly && specials.count(code) > 0;
    }
    void release() {
        chars.clear();
        specials.clear();
    }
};

using LatchedTest = bool (KeyLatch::*)(const FakeKeys&);

struct LatchedKey {
    const char* name;
    LatchedTest test;
    bool special;
    int code;   // the scene window's special key code, or the character
};

const LatchedKey latchedKeys[] = {
    {"Down", &KeyLatch::pressedDown<FakeKeys>, true, 19},
    {"Left", &KeyLatch::pressedLeft<FakeKeys>, true, 16},
    {"Right", &KeyLatch::pressedRight<FakeKeys>, true, 17},
    {"Up", &KeyLatch::pressedUp<FakeKeys>, true, 18},
    {"C", &KeyLatch::pressedC<FakeKeys>, false, 'C'},
    {"V", &KeyLatch::pressedV<FakeKeys>, false, 'V'},
    {"X", &KeyLatch::pressedX<FakeKeys>, false, 'X'},
    {"Z", &KeyLatch::pressedZ<FakeKeys>, false, 'Z'},
    {"P", &KeyLatch::pressedP<FakeKeys>, false, 'P'},
    {"H", &KeyLatch::pressedH<FakeKeys>, false, 'H'},
    {"D", &KeyLatch::pressedD<FakeKeys>, false, 'D'},
    {"Q", &KeyLatch::pressedQ<FakeKeys>, false, 'Q'},
};

void hold(FakeKeys& keys, const LatchedKey& key) {
    if (key.special)
        keys.specials.insert(key.code);
    else
        keys.chars.insert(static_cast<char>(key.code));
}

// Each test answers true once per press of its own key, on the first call that finds it held,
// and again only after one of its calls has seen the key released.
TEST(KeyLatch, EachKeyFiresOncePerPress) {
    for (const LatchedKey& key : latchedKeys) {
        SCOPED_TRACE(key.name);
        KeyLatch latch;
        FakeKeys keys;
        hold(keys, key);
        EXPECT_TRUE((latch.*key.test)(keys)) << "held when first asked";
        for (int frame = 0; frame < 30; ++frame) EXPECT_FALSE((latch.*key.test)(keys));
        keys.release();
        EXPECT_FALSE((latch.*key.test)(keys));
        EXPECT_FALSE((latch.*key.test)(keys));
        hold(keys, key);
        EXPECT_TRUE((latch.*key.test)(keys)) << "pressed again";
        EXPECT_FALSE((latch.*key.test)(keys));
    }
}

// Holding one key fires its own test only: every test asks for its own key.
TEST(KeyLatch, EachTestAsksForItsOwnKey) {
    for (const LatchedKey& held : latchedKeys) {
        KeyLatch latch;
        FakeKeys keys;
        hold(keys, held);
        for (const LatchedKey& asked : latchedKeys)
            EXPECT_EQ((latch.*asked.test)(keys), &held == &asked)
                << held.name << " held, " << asked.name << " asked";
    }
}

TEST(KeyLatch, KeysKeepIndependentFlags) {
    KeyLatch latch;
    FakeKeys keys;
    keys.chars = {'D', 'Q'};
    EXPECT_TRUE(latch.pressedD(keys));
    EXPECT_TRUE(latch.pressedQ(keys));
    keys.chars = {'D'};            // D stays held, Q is released
    EXPECT_FALSE(latch.pressedQ(keys));
    keys.chars = {'D', 'Q'};
    EXPECT_TRUE(latch.pressedQ(keys));
    EXPECT_FALSE(latch.pressedD(keys));
    keys.chars = {'Q'};            // and the reverse
    EXPECT_FALSE(latch.pressedD(keys));
    keys.chars = {'Q', 'D'};
    EXPECT_TRUE(latch.pressedD(keys));
    EXPECT_FALSE(latch.pressedQ(keys));
}

// A flag learns of a release only through its own test: a release no test saw does not make the
// key ready again, and a press between two tests is missed.
TEST(KeyLatch, OnlyItsOwnTestSeesARelease) {
    KeyLatch latch;
    FakeKeys keys;
    keys.chars = {'P'};
    EXPECT_TRUE(latch.pressedP(keys));
    keys.chars.clear();
    EXPECT_FALSE(latch.pressedH(keys));   // another key's test sees nothing of P
    keys.chars = {'P'};
    EXPECT_FALSE(latch.pressedP(keys));   // the release went unseen: still the same press
    keys.chars.clear();
    EXPECT_FALSE(latch.pressedP(keys));
    keys.chars = {'P'};
    EXPECT_TRUE(latch.pressedP(keys));
}

TEST(KeyLatch, SpaceReadsHeldOnEveryCall) {
    KeyLatch latch;
    FakeKeys keys;
    EXPECT_FALSE(latch.holdingSpace(keys));
    keys.chars = {' '};
    for (int frame = 0; frame < 5; ++frame) EXPECT_TRUE(latch.holdingSpace(keys));
    keys.chars.clear();
    EXPECT_FALSE(latch.holdingSpace(keys));
    keys.chars = {' '};
    EXPECT_TRUE(latch.holdingSpace(keys));
}

}  // namespace
