#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/hit_box.h"
#include "game/play_frame.h"
#include "game/player.h"
#include "kit/scene/model.h"
#include "tests/game/player_fixtures.h"
#include "tests/kit/math_expect.h"

namespace {

// Stands in for the enemy's body: a 120-unit box on a model of its own.
struct EnemyStandIn {
    fk_Model model;
    HitBox box;
    explicit EnemyStandIn(const fk_Vector& at, double size = 120) {
        model.glPlaceAt(at);
        box.setSize(size, size, size);
        box.setModel(&model);
    }
};

// Degrees per turn of the holder: a loFocus toward (x, 0, -0.8) turns by atan(|x| / 0.8).
double turnDegrees(double x) { return std::atan(x / 0.8) * 180.0 / M_PI; }

fk_Vector directionAtHeading(double degrees) {
    const double r = degrees * M_PI / 180.0;
    return {std::sin(r), 0, -std::cos(r)};
}

// The swing's runs of one play frame: the holder aligned between swings and the swing advanced,
// Z as the frame takes it with a stocked cube, the gauge, then the combo and the blade's hit.
struct SwingFrame {
    bool hit = false;
    double dealt = -1.0;
};

SwingFrame runSwingFrame(Player& p, bool zPressed, EnemyStandIn& enemy) {
    advanceSwing(p);
    if (zPressed) p.startAttack();
    p.fillAnimaGauge();
    fk_Vector zeroMove;
    const BladeHit blade = strikeWithBlade(p, enemy.box, &zeroMove);
    SwingFrame result;
    result.hit = blade.landed;
    if (blade.landed) result.dealt = blade.damage;
    return result;
}

// Between swings the holder, and the blade 20 ahead of it, face away from the given direction:
// toward the enemy when given the body's direction.
TEST(PlayerAttack, HolderFacesTheEnemyBetweenSwings) {
    PlayerUnderTest t;
    Player& p = t.player;
    const fk_Vector enemy(90, 60.1, 0);
    p.faceTarget(enemy);
    ASSERT_TRUE(vectorsNear(p.getDirection(), {-1, 0, 0}));
    p.alignAttackHolder(p.getDirection());
    EXPECT_TRUE(vectorsNear(p.getAttackHolder().getDirection(), {1, 0, 0}));
    EXPECT_TRUE(vectorsNear(p.getAttackHolder().getUpVector(), {0, 1, 0}));
    EXPECT_TRUE(vectorsNear(p.getBladeModel().getGlobalPosition(), {20, 45, 0}));
    EXPECT_TRUE(vectorsNear(p.getBladeModel().getGlobalDirection(), {1, 0, 0}));
}

template <class T>
struct Run {
    T value;
    int calls;
};

template <class T>
std::vector<Run<T>> runsOf(const std::vector<T>& values) {
    std::vector<Run<T>> runs;
    for (const T& v : values) {
        if (runs.empty() || !(runs.back().value == v)) runs.push_back({v, 0});
        runs.back().calls += 1;
    }
    return runs;
}

template <class T>
void expectRuns(const std::vector<T>& values, const std::vector<Run<T>>& expected) {
    const std::vector<Run<T>> runs = runsOf(values);
    ASSERT_EQ(runs.size(), expected.size());
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(runs[i].value, expected[i].value);
        EXPECT_EQ(runs[i].calls, expected[i].calls);
    }
}

// A full sequence: requests in swing 1's rest window and in swing 2 chain; one in the finisher is
// ignored. Swings 1 and 2 turn on counts 0 to 20 (the chained swing 2 from count 1), rest
// disarmed to 30, and the call at 31 chains (still turning as the old swing); the finisher turns
// on every call.
TEST(PlayerAttack, ThreeSwingSequence) {
    PlayerUnderTest t;
    Player& p = t.player;
    p.alignAttackHolder({0, 0, 1});   // holder straight ahead along -z
    p.startAttack();
    EXPECT_EQ(p.getAttackState(), 1);
    EXPECT_TRUE(p.isHitArmed());
    EXPECT_EQ(p.getAttackCount(), 0);
    EXPECT_TRUE(vectorsNear(p.getAttackHolder().getDirection(), directionAtHeading(-10 * turnDegrees(0.07))));
    p.startAttack();   // before the swing has counted: no request
    EXPECT_FALSE(p.isNextSwingRequested());

    std::vector<int> states, powers;
    std::vector<bool> armed;
    for (int call = 1; call <= 100; ++call) {
        p.updateAttack();
        if (call == 25 || call == 40 || call == 70) p.startAttack();
        states.push_back(p.getAttackState());
        powers.push_back(p.getAttackPower());
        armed.push_back(p.isHitArmed());
        if (call == 21) {
            SCOPED_TRACE("end of swing 1's sweep");
            const double heading = -10 * turnDegrees(0.07) + 21 * turnDegrees(0.1);
            EXPECT_TRUE(vectorsNear(p.getAttackHolder().getDirection(), directionAtHeading(heading), 1e-9));
        }
    }
    expectRuns<int>(states, {{1, 31}, {2, 31}, {3, 31}, {0, 7}});
    expectRuns<int>(powers, {{1, 21}, {0, 10}, {1, 21}, {0, 10}, {1, 1}, {2, 37}});
    expectRuns<bool>(armed, {{true, 21}, {false, 10}, {true, 21}, {false, 10}, {true, 31}, {false, 7}});
    EXPECT_EQ(p.getAttackCount(), 1);
    EXPECT_FALSE(p.isNextSwingRequested());

    // Turns: the wind-up, 22 of swing 1, 21 of swing 2 and 31 of the finisher.
    const double heading =
        -10 * turnDegrees(0.07) + 22 * turnDegrees(0.1) - 21 * turnDegrees(0.1) + 31 * turnDegrees(0.25);
    EXPECT_TRUE(vectorsNear(p.getAttackHolder().getDirection(), directionAtHeading(heading), 1e-9));
    EXPECT_TRUE(vectorsNear(p.getAttackHolder().getUpVector(), {0, 1, 0}, 1e-9));
}

// Without a request a swing ends on the call at count 31, leaving power 1 and the counter at 1,
// from where the next sequence counts.
TEST(PlayerAttack, SingleSwingEnds) {
    PlayerUnderTest t;
    Player& p = t.player;
    p.startAttack();
    for (int call = 1; call <= 31; ++call) p.updateAttack();
    EXPECT_EQ(p.getAttackState(), 1);
    EXPECT_EQ(p.getAttackCount(), 31);
    EXPECT_EQ(p.getAttackPower(), 0);
    p.updateAttack();
    EXPECT_EQ(p.getAttackState(), 0);
    EXPECT_EQ(p.getAttackCount(), 1);
    EXPECT_EQ(p.getAttackPower(), 1);
    EXPECT_FALSE(p.isHitArmed());
    const fk_Vector held = p.getAttackHolder().getDirection();
    p.updateAttack();   // no swing: nothing
    EXPECT_EQ(p.getAttackCount(), 1);
    EXPECT_TRUE(vectorsNear(p.getAttackHolder().getDirection(), held, 0));

    p.startAttack();
    p.startAttack();   // the counter is already 1: this asks for swing 2
    EXPECT_TRUE(p.isNextSwingRequested());
}

struct HitCase {
    const char* name;
    int lastZFrame;   // Z pressed on frames 1 to this
    std::vector<int> hitFrames;
    std::vector<double> dealt;
    int comboAfter;
};

// A blade that stays inside the enemy lands one hit per swing: in the frame the sequence starts
// (dealing the power left over, 0 at first) and in the frame each chained swing begins. A
// sequence started in the frame the finisher ends deals the finisher's power 2.
TEST(PlayerAttack, EachSwingHitsOnce) {
    const HitCase cases[] = {
        {"one swing; its combo lapses after 60 frames", 1, {1}, {0.0}, 0},
        {"three swings and a new sequence", 200, {1, 33, 64, 95}, {0.0, 1.0, 1.2, 2.6}, 4},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerUnderTest t;
        Player& p = t.player;
        EnemyStandIn enemy(p.getPosition(), 200);   // encloses every reach of the blade
        std::vector<int> hits;
        std::vector<double> dealt;
        for (int frame = 1; frame <= 95; ++frame) {
            const SwingFrame f = runSwingFrame(p, frame <= c.lastZFrame, enemy);
            if (f.hit) {
                hits.push_back(frame);
                dealt.push_back(f.dealt);
            }
        }
        EXPECT_EQ(hits, c.hitFrames);
        ASSERT_EQ(dealt.size(), c.dealt.size());
        for (size_t i = 0; i < dealt.size(); ++i) EXPECT_NEAR(dealt[i], c.dealt[i], 1e-12) << i;
        EXPECT_EQ(p.getCombo(), c.comboAfter);
    }
}

// Swings 1 and 2 are disarmed from count 21: a contact that begins in the rest window misses.
TEST(PlayerAttack, LateContactInTheRestWindowMisses) {
    PlayerUnderTest t;
    Player& p = t.player;
    EnemyStandIn enemy({0, 45, -1000}, 200);
    int hits = 0;
    for (int frame = 1; frame <= 40; ++frame) {
        if (frame == 25) enemy.model.glPlaceAt(p.getPosition());
        if (runSwingFrame(p, frame == 1, enemy).hit) ++hits;
    }
    EXPECT_EQ(hits, 0);
    EXPECT_EQ(p.getAttackState(), 0);
}

TEST(PlayerAttack, UnarmedOrApartMisses) {
    PlayerUnderTest t;
    Player& p = t.player;
    EnemyStandIn touching(p.getPosition(), 200);
    fk_Vector zero;
    HitBox box = touching.box;
    EXPECT_FALSE(p.attackHitTest(&box, &zero));   // no swing: unarmed
    EXPECT_EQ(p.getCombo(), 0);

    EnemyStandIn enemy({0, 60.1, -180});   // the blade reaches to z = -35, the body's face is at -120
    p.startAttack();
    box = enemy.box;
    EXPECT_FALSE(p.attackHitTest(&box, &zero));
    EXPECT_TRUE(p.isHitArmed());
    EXPECT_EQ(p.getCombo(), 0);
}

// --- combo and rate ---

// Cube and shot hits keep the combo for 120 frames, blade hits for 60; the rate is 1.0 below a
// combo of 2, then 1 + 0.1 x combo.
TEST(PlayerAttack, ComboAndRateAfterASeriesOfHits) {
    PlayerUnderTest t;
    Player& p = t.player;
    struct Frame {
        int cubeHits;
        int combo;
        int timer;
        double rate;
    };
    const Frame frames[] = {
        {1, 1, 119, 1.0}, {1, 2, 119, 1.2}, {0, 2, 118, 1.2}, {3, 5, 119, 1.5}, {5, 10, 119, 2.0}, {0, 10, 118, 2.0},
    };
    for (const Frame& f : frames) {
        for (int i = 0; i < f.cubeHits; ++i) p.addCombo();
        p.updateCombo();
        EXPECT_EQ(p.getCombo(), f.combo);
        EXPECT_EQ(p.getComboTimer(), f.timer);
        EXPECT_NEAR(p.getComboRate(), f.rate, 1e-12);
    }
    for (int i = 0; i < 117; ++i) p.updateCombo();
    EXPECT_EQ(p.getCombo(), 10);
    EXPECT_EQ(p.getComboTimer(), 1);
    p.updateCombo();   // lapses
    EXPECT_EQ(p.getCombo(), 0);
    EXPECT_EQ(p.getComboTimer(), 0);
    EXPECT_EQ(p.getComboRate(), 1.0);
}

// A blade hit at combo 0 starts a combo of 1 for 60 frames; on a running combo it adds one and
// runs 60 frames again.
TEST(PlayerAttack, BladeHitsKeepTheComboSixtyFrames) {
    PlayerUnderTest t;
    Player& p = t.player;
    EnemyStandIn enemy(p.getPosition(), 200);
    HitBox box = enemy.box;
    fk_Vector zero;
    p.startAttack();
    ASSERT_TRUE(p.attackHitTest(&box, &zero));
    EXPECT_EQ(p.getCombo(), 1);
    EXPECT_EQ(p.getComboTimer(), 60);
    EXPECT_FALSE(p.isHitArmed());

    p.addCombo();   // a cube hit: 120
    EXPECT_EQ(p.getCombo(), 2);
    EXPECT_EQ(p.getComboTimer(), 120);
    for (int call = 0; call < 31; ++call) p.updateAttack();
    p.startAttack();    // request in the rest window
    p.updateAttack();   // chains and rearms
    ASSERT_TRUE(p.isHitArmed());
    ASSERT_TRUE(p.attackHitTest(&box, &zero));
    EXPECT_EQ(p.getCombo(), 3);
    EXPECT_EQ(p.getComboTimer(), 60);
    for (int i = 0; i < 59; ++i) p.updateCombo();
    EXPECT_EQ(p.getCombo(), 3);
    EXPECT_NEAR(p.getComboRate(), 1.3, 1e-12);
    p.updateCombo();
    EXPECT_EQ(p.getCombo(), 0);
}

TEST(PlayerAttack, DamageIsPowerTimesRate) {
    PlayerUnderTest t;
    Player& p = t.player;
    EXPECT_EQ(p.takeHitDamage(), 0.0);   // nothing swung yet
    p.startAttack();
    p.updateAttack();   // swing 1: power 1
    for (int i = 0; i < 4; ++i) p.addCombo();
    p.updateCombo();
    EXPECT_NEAR(p.takeHitDamage(), 1.4, 1e-12);
    EXPECT_EQ(p.getAttackPower(), 0);
    EXPECT_EQ(p.takeHitDamage(), 0.0);   // used up
}

// During a swing the player drifts forward along the camera's view and does not fall.
TEST(PlayerAttack, LungeDriftsAlongTheView) {
    PlayerUnderTest t;
    Player& p = t.player;
    p.setCameraVector({3, -2, 4});
    p.jump(Player::kPlainJump);
    p.clearStep();
    p.lungeForward();
    EXPECT_EQ(p.getVelocity().y, 0.0);
    EXPECT_TRUE(vectorsNear(p.getStep(), {0.12, 0, 0.16}, 1e-12));
}

// --- anima gauge ---

// The gauge grows by 0.01 on every sixth call: the 600th call makes the hundredth step, whose
// double sum lands a hair above 1.0, and it grows no more.
TEST(PlayerAttack, GaugeFillsOnTheSixHundredthCall) {
    PlayerUnderTest t;
    Player& p = t.player;
    for (int call = 1; call <= 5; ++call) p.fillAnimaGauge();
    EXPECT_EQ(p.getAnimaGauge(), 0.0);
    p.fillAnimaGauge();
    EXPECT_EQ(p.getAnimaGauge(), 0.01);
    for (int call = 7; call <= 599; ++call) p.fillAnimaGauge();
    EXPECT_LT(p.getAnimaGauge(), 1.0);
    p.fillAnimaGauge();
    const double full = p.getAnimaGauge();
    EXPECT_GE(full, 1.0);
    EXPECT_LT(full, 1.0 + 1e-12);
    for (int call = 0; call < 120; ++call) p.fillAnimaGauge();
    EXPECT_EQ(p.getAnimaGauge(), full);

    p.fillAnimaGauge();
    p.clearAnimaGauge();
    EXPECT_EQ(p.getAnimaGauge(), 0.0);
    EXPECT_EQ(p.getAnimaCount(), 0);
}

}   // namespace
