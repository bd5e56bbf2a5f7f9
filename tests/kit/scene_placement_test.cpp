/*
 * Checks a model's own placement: its position, unit direction and up vector, scale and Euler
 * angle, as changed by gl operations along the world axes and lo operations along the model's own
 * axes. placedAt compares the stored values with vectorsNear and names the first one that differs.
 * Turns are checked against a quaternion built from the expected Euler angle, which turns the
 * default direction (0, 0, -1) and up (0, 1, 0). Each refused call must return false and leave
 * position, axes, scale and parent exactly as they were.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "kit/math/quaternion.h"
#include "kit/scene/model.h"
#include "tests/kit/math_expect.h"

namespace {

// acos(-1) gives pi to double precision without needing a library constant.
const double pi = std::acos(-1.0);

// Expected directions are written as normalized vectors, because the model's direction and up are
// unit length.
fk_Vector unit(double x, double y, double z) {
    fk_Vector v(x, y, z);
    v.normalize();
    return v;
}

::testing::AssertionResult placedAt(const fk_Model& m, const fk_Vector& position, const fk_Vector& direction,
                                    const fk_Vector& up) {
    // These are the stored, parent-frame values, not the global ones the hierarchy tests use.
    const ::testing::AssertionResult p = vectorsNear(m.getPosition(), position);
    if (!p) return ::testing::AssertionFailure() << "position " << p.message();
    const ::testing::AssertionResult d = vectorsNear(m.getDirection(), direction);
    if (!d) return ::testing::AssertionFailure() << "direction " << d.message();
    const ::testing::AssertionResult u = vectorsNear(m.getUpVector(), up);
    if (!u) return ::testing::AssertionFailure() << "up " << u.message();
    return ::testing::AssertionSuccess();
}

}   // namespace

// Scale is compared with zero tolerance, so the default must be exactly (1, 1, 1). A model with no
// shape has draw flags 0.
TEST(KitModelPlacement, DefaultsLookDownMinusZWithYUp) {
    const fk_Model m;
    EXPECT_TRUE(placedAt(m, {0, 0, 0}, {0, 0, -1}, {0, 1, 0}));
    EXPECT_TRUE(vectorsNear(m.getScale(), {1, 1, 1}, 0.0));
    EXPECT_EQ(m.getShape(), nullptr);
    EXPECT_EQ(m.getParent(), nullptr);
    EXPECT_EQ(m.getDrawFlags(), 0u);
}

// Trace: (1, 2, 3) + (0.5, -1, 2) = (1.5, 1, 5), then -1 in z gives (1.5, 1, 4), whichever way the
// model faces.
TEST(KitModelPlacement, GlobalMovesAndPlacement) {
    fk_Model m;
    EXPECT_TRUE(m.glPlaceAt(1, 2, 3));
    EXPECT_TRUE(m.glMoveBy(fk_Vector(0.5, -1, 2)));
    m.glVec(1, 0, 0);   // turning does not change how global moves go
    EXPECT_TRUE(m.glMoveBy(0, 0, -1));
    EXPECT_TRUE(vectorsNear(m.getPosition(), {1.5, 1, 4}));
}

// A loMoveBy step is measured in the model's axes: x is right (direction cross up), y is up, z is
// back. So (0, 0, -3) is 3 ahead. For example, facing +x gives right = (1, 0, 0) x (0, 1, 0) = (0,
// 0, 1).
TEST(KitModelPlacement, LoMoveByGoesAlongTheModelsOwnAxes) {
    struct Case {
        const char* name;
        std::function<void(fk_Model&)> turn;
        fk_Vector step, position;
    };
    const Case cases[] = {
        {"default, 3 ahead", [](fk_Model&) {}, {0, 0, -3}, {0, 0, -3}},
        {"default, right is direction x up", [](fk_Model&) {}, {2, 0, 0}, {2, 0, 0}},
        {"default, up", [](fk_Model&) {}, {0, 1.5, 0}, {0, 1.5, 0}},
        {"facing +x, 3 ahead", [](fk_Model& m) { m.glVec(1, 0, 0); }, {0, 0, -3}, {3, 0, 0}},
        {"facing +x, right is +z", [](fk_Model& m) { m.glVec(1, 0, 0); }, {1, 0, 0}, {0, 0, 1}},
        {"facing down", [](fk_Model& m) { m.glVec(0, -1, 0); }, {0, 0, -3}, {0, -3, 0}},
        {"banked a quarter: up is +x", [](fk_Model& m) { m.glUpvec(1, 0, 0); }, {0, 2, 0}, {2, 0, 0}},
        {"diagonal", [](fk_Model& m) { m.glVec(1, 0, -1); }, {0, 0, -std::sqrt(2.0)}, {1, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fk_Model m;
        c.turn(m);
        // The axes are recorded before the move, to show that loMoveBy never turns the model.
        const fk_Vector direction = m.getDirection(), up = m.getUpVector();
        EXPECT_TRUE(m.loMoveBy(c.step));
        EXPECT_TRUE(placedAt(m, c.position, direction, up));
    }
}

// The point (0, 0, 1) lies one step behind, in the model's axes. Focusing on it must reverse the
// direction and keep both the up vector and the position.
TEST(KitModelPlacement, LoFocusBehindIsAHalfTurnAboutUpForAnUnbankedModel) {
    const std::function<void(fk_Model&)> starts[] = {
        [](fk_Model&) {},
        [](fk_Model& m) { m.glVec(1, 0, 0); },
        [](fk_Model& m) { m.glVec(0.3, 0.5, -0.8); },
        [](fk_Model& m) { m.glVec(-0.6, -0.7, 0.2); },
        [](fk_Model& m) {
            m.glVec(0, 0, 1);
            m.glUpvec(0, 1, 0.4);
        },   // pitched by its up vector
    };
    for (const auto& start : starts) {
        fk_Model m;
        m.glPlaceAt(5, 6, 7);
        start(m);
        const fk_Vector direction = m.getDirection(), up = m.getUpVector();
        EXPECT_TRUE(m.loFocus(0, 0, 1));
        EXPECT_TRUE(placedAt(m, {5, 6, 7}, direction * -1.0, up));
    }
}

TEST(KitModelPlacement, LoFocusSlightlyRightTurnsAboutSevenDegrees) {
    fk_Model m;
    m.glVec(1, 0, 0);
    m.glUpvec(0, 1, 0.2);   // a slight bank must survive the turn
    const fk_Vector direction = m.getDirection(), up = m.getUpVector(), right = direction.cross(up);
    const double bank = m.getAngle().b;
    // The point is 0.8 ahead and 0.1 to the right, so the turn is atan(0.1 / 0.8), about 7.125
    // degrees, toward the old right.
    EXPECT_TRUE(m.loFocus(0.1, 0, -0.8));
    const double turned = std::acos(m.getDirection().dot(direction));
    EXPECT_NEAR(turned, std::atan(0.1 / 0.8), 1e-12);
    EXPECT_NEAR(turned * 180 / pi, 7.125, 1e-3);
    EXPECT_GT(m.getDirection().dot(right), 0.0);
    // The bank read from getAngle must come through the turn unchanged.
    EXPECT_NEAR(m.getAngle().b, bank, 1e-12);
    EXPECT_GT(m.getUpVector().dot(up), 0.99);
}

// The new orientation is setEuler(head and pitch of the new direction, bank before the call);
// a vertical new direction keeps the old head.
TEST(KitModelPlacement, TurnsKeepTheBankAngle) {
    // expected is the Euler angle after the call. taken is what the call returns; a refused call
    // is still checked against expected.
    struct Case {
        const char* name;
        std::function<void(fk_Model&)> start;
        std::function<bool(fk_Model&)> turn;
        fk_Angle expected;
        bool taken;
    };
    const double bank = 0.3;
    // Tilts the default up toward +x by the angle bank while the model keeps facing -z, which
    // gives a bank of 0.3 and no head or pitch.
    const auto banked = [bank](fk_Model& m) { m.glUpvec(std::sin(bank), std::cos(bank), 0); };
    // headOf gives 0 for -z and pi/2 for +x, matching the first case. pitchOf gives the elevation
    // above the x-z plane.
    const auto headOf = [](double x, double z) { return std::atan2(x, -z); };
    const auto pitchOf = [](double x, double y, double z) { return std::atan2(y, std::hypot(x, z)); };
    const Case cases[] = {
        {"pitched, turned level: up is vertical",
         [](fk_Model& m) { m.glVec(0, 1, -1); },
         [](fk_Model& m) { return m.glVec(1, 0, 0); },
         {pi / 2, 0, 0},
         true},
        {"pitched down and turned, then level behind",
         [](fk_Model& m) { m.glVec(0.4, -0.8, -0.3); },
         [](fk_Model& m) { return m.glVec(0, 0, 1); },
         {pi, 0, 0},
         true},
        {"the camera: focused down on the arena, up set, turned level",
         [](fk_Model& m) {
             m.glPlaceAt(250, 138, 230);
             m.glFocus(0, 10, -180);
             // With the up set back to vertical after looking down, a level turn to +z gives head
             // pi and no bank.
             m.glUpvec(0, 1, 0);
         },
         [](fk_Model& m) { return m.glVec(0, 0, 1); },
         {pi, 0, 0},
         true},
        {"banked, glVec",
         banked,
         [](fk_Model& m) { return m.glVec(1, 0.5, -1); },
         {headOf(1, -1), pitchOf(1, 0.5, -1), bank},
         true},
        {"banked and placed, glFocus",
         [&](fk_Model& m) {
             // Placing the model first shows that glFocus aims from its position: the target lies
             // (-2, 1, 3) away.
             m.glPlaceAt(5, 6, 7);
             banked(m);
         },
         [](fk_Model& m) { return m.glFocus(5 - 2, 6 + 1, 7 + 3); },
         {headOf(-2, 3), pitchOf(-2, 1, 3), bank},
         true},
        {"banked, loFocus ahead-left and up",
         banked,
         // Along the banked axes: right (cos b, -sin b, 0), up (sin b, cos b, 0), back (0, 0, 1).
         [](fk_Model& m) { return m.loFocus(-1, 0, -1); },
         {headOf(-std::cos(bank), -1), pitchOf(-std::cos(bank), std::sin(bank), -1), bank},
         true},
        {"banked, loFocus behind", banked, [](fk_Model& m) { return m.loFocus(0, 0, 1); }, {pi, 0, bank}, true},
        {"banked, glVecUpvec with its up refused",
         banked,
         [](fk_Model& m) {
             // The zero up is refused, so the call returns false, yet the new direction is still
             // applied and the old bank kept.
             return m.glVecUpvec({1, 0.5, -1}, {0, 0, 0});
         },
         {headOf(1, -1), pitchOf(1, 0.5, -1), bank},
         false},
        {"banked, glVecUpvec with the up along the direction",
         banked,
         [](fk_Model& m) {
             // The up (2, 0, 0) points against the direction (-1, 0, 0), so it is refused. The
             // direction is still applied, with head -pi/2 and the old bank.
             return m.glVecUpvec({-1, 0, 0}, {2, 0, 0});
         },
         {-pi / 2, 0, bank},
         false},
        {"straight up from the default",
         [](fk_Model&) {},
         [](fk_Model& m) { return m.glVec(0, 2, 0); },
         {0, pi / 2, 0},
         true},
        {"straight down from the default",
         [](fk_Model&) {},
         [](fk_Model& m) { return m.glFocus(0, -3, 0); },
         {0, -pi / 2, 0},
         true},
        {"straight up keeps the old head",
         [](fk_Model& m) { m.glVec(1, 0, 0); },
         [](fk_Model& m) { return m.glVec(0, 1, 0); },
         {pi / 2, pi / 2, 0},
         true},
        {"straight down keeps the old head and bank",
         [&](fk_Model& m) {
             m.glVec(-1, 0, -1);   // head -pi/4: right (sqrt 0.5, 0, -sqrt 0.5)
             // The up is sin(bank) along that right plus cos(bank) along world y, which gives bank
             // 0.3 at head -pi/4. Straight down has no head of its own, so both are expected to
             // survive.
             m.glUpvec(std::sin(bank) * std::sqrt(0.5), std::cos(bank), -std::sin(bank) * std::sqrt(0.5));
         },
         [](fk_Model& m) { return m.glVec(0, -1, 0); },
         {-pi / 4, -pi / 2, bank},
         true},
        {"glVecUpvec straight up with its up refused keeps the old head",
         [](fk_Model& m) { m.glVec(-1, 0, 0); },
         [](fk_Model& m) {
             // The up (0, -1, 0) points against (0, 1, 0) and is refused. The head -pi/2 left by
             // glVec(-1, 0, 0) is kept.
             return m.glVecUpvec({0, 1, 0}, {0, -1, 0});
         },
         {-pi / 2, pi / 2, 0},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fk_Model m;
        c.start(m);
        // The position is recorded first, because no turn may move the model.
        const fk_Vector position = m.getPosition();
        EXPECT_EQ(c.turn(m), c.taken);
        // The expected axes are the default direction and up turned by the quaternion of the
        // expected angle.
        fk_Quaternion q;
        q.setEuler(c.expected);
        EXPECT_TRUE(placedAt(m, position, q * fk_Vector(0, 0, -1), q * fk_Vector(0, 1, 0)));
    }
}

TEST(KitModelPlacement, FocusFromTheDefaultPitchesWithoutBank) {
    struct Case {
        const char* name;
        fk_Vector target, direction, up;
    };
    // In the light case the up (a, 0.5a, 0) is perpendicular to the direction (0.5a, -a, 0),
    // because 0.5a * a - a * 0.5a = 0.
    const double a = 1 / std::sqrt(1.25);   // |(0.5, -1, 0)| = sqrt(1.25)
    const Case cases[] = {
        {"the floor panel: straight down", {0, -10, 0}, {0, -1, 0}, {0, 0, -1}},
        {"the ceiling panel: straight up", {0, 10, 0}, {0, 1, 0}, {0, 0, 1}},
        {"the light: down and to +x", {0.5, -1, 0}, {0.5 * a, -a, 0}, {a, 0.5 * a, 0}},
        {"level, behind", {0, 0, 4}, {0, 0, 1}, {0, 1, 0}},
        {"raised 45 degrees ahead", {0, 1, -1}, unit(0, 1, -1), unit(0, 1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fk_Model m;
        EXPECT_TRUE(m.glFocus(c.target));
        EXPECT_TRUE(placedAt(m, {0, 0, 0}, c.direction, c.up));
        fk_Model v;
        // glVec gets the target times 3 and must give the same axes, so the vector's length has no
        // effect.
        EXPECT_TRUE(v.glVec(c.target * 3.0));
        EXPECT_TRUE(placedAt(v, {0, 0, 0}, c.direction, c.up));
    }
    // Away from the origin glFocus aims from the model's position.
    fk_Model m;
    m.glPlaceAt(10, 20, 30);
    // The target lies 5 further in +z than the model, so the direction is +z, not the direction
    // toward (10, 20, 35) from the origin.
    EXPECT_TRUE(m.glFocus(10, 20, 35));
    EXPECT_TRUE(placedAt(m, {10, 20, 30}, {0, 0, 1}, {0, 1, 0}));
}

TEST(KitModelPlacement, UpVectorIsMadePerpendicularToTheDirection) {
    fk_Model m;
    // With the direction (0, 0, -1), dropping the part of (0, 1, -1) along it leaves (0, 1, 0).
    EXPECT_TRUE(m.glUpvec(0, 1, -1));
    EXPECT_TRUE(vectorsNear(m.getUpVector(), {0, 1, 0}));
    EXPECT_TRUE(m.glUpvec(fk_Vector(-2, 0, 0)));
    EXPECT_TRUE(placedAt(m, {0, 0, 0}, {0, 0, -1}, {-1, 0, 0}));
    // Just inside the parallel limit is still accepted.
    const double tilt = 1e-3;   // |dot| = cos(1e-3) ~ 0.9999995
    // The part perpendicular to (0, 0, -1) is (sin 1e-3, 0, 0), which normalizes to (1, 0, 0).
    EXPECT_TRUE(m.glUpvec(std::sin(tilt), 0, -std::cos(tilt)));
    EXPECT_TRUE(vectorsNear(m.getUpVector(), {1, 0, 0}));
}

TEST(KitModelPlacement, EachRefusalLeavesTheModelUnchanged) {
    struct Case {
        const char* name;
        std::function<bool(fk_Model&)> call;
    };
    const double nearlyParallel = 1e-5;   // |dot| = cos(1e-5) > 0.99999999
    // Lengths of 0.9e-6 count as zero. Scale factors of magnitude 0.9e-8 are refused, while 1e-8
    // is accepted in the next test. NaN and infinity are refused everywhere.
    const Case cases[] = {
        {"glVec zero", [](fk_Model& m) { return m.glVec(0, 0, 0); }},
        {"glVec tiny", [](fk_Model& m) { return m.glVec(fk_Vector(0.9e-6, 0, 0)); }},
        {"glFocus own position", [](fk_Model& m) { return m.glFocus(m.getPosition()); }},
        {"glFocus a hair from own position",
         [](fk_Model& m) { return m.glFocus(m.getPosition() + fk_Vector(0, 0.9e-6, 0)); }},
        {"loFocus own origin", [](fk_Model& m) { return m.loFocus(0, 0, 0); }},
        {"glUpvec zero", [](fk_Model& m) { return m.glUpvec(0, 0, 0); }},
        {"glUpvec along the direction", [](fk_Model& m) { return m.glUpvec(m.getDirection() * 4.0); }},
        {"glUpvec against the direction", [](fk_Model& m) { return m.glUpvec(m.getDirection() * -0.5); }},
        {"glUpvec nearly along the direction",
         [&](fk_Model& m) {
             return m.glUpvec(m.getDirection() * std::cos(nearlyParallel) + m.getUpVector() * std::sin(nearlyParallel));
         }},
        {"setScale x tiny", [](fk_Model& m) { return m.setScale(0.9e-8, 1, 1); }},
        {"setScale y tiny negative", [](fk_Model& m) { return m.setScale(1, -0.9e-8, 1); }},
        {"setScale z zero", [](fk_Model& m) { return m.setScale(1, 1, 0); }},
        {"setScale uniform zero", [](fk_Model& m) { return m.setScale(0.0); }},
        {"setParent itself", [](fk_Model& m) { return m.setParent(&m, true); }},
        {"glVec NaN", [](fk_Model& m) { return m.glVec(std::nan(""), 1, 0); }},
        {"glFocus at infinity", [](fk_Model& m) { return m.glFocus(HUGE_VAL, 0, 0); }},
        {"glUpvec NaN", [](fk_Model& m) { return m.glUpvec(1, std::nan(""), 0); }},
        {"setScale NaN", [](fk_Model& m) { return m.setScale(1, 1, std::nan("")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fk_Model m;
        // Starts from a placement that is not the default, with unequal scale factors, so a partly
        // applied refusal would show.
        m.glPlaceAt(3, -4, 5);
        m.glVec(1, 2, -2);
        m.glUpvec(0, 0, 1);
        m.setScale(2, 3, 4);
        const fk_Vector position = m.getPosition(), direction = m.getDirection(), up = m.getUpVector();
        EXPECT_FALSE(c.call(m));
        EXPECT_TRUE(placedAt(m, position, direction, up));
        EXPECT_TRUE(vectorsNear(m.getScale(), {2, 3, 4}, 0.0));
        EXPECT_EQ(m.getParent(), nullptr);
    }
}

TEST(KitModelPlacement, ScaleAcceptsSmallAndNegativeFactors) {
    fk_Model m;
    // Negative factors and 1e-8 are stored exactly as given.
    EXPECT_TRUE(m.setScale(1e-8, -2, 3));
    EXPECT_DOUBLE_EQ(m.getScale(0), 1e-8);
    EXPECT_DOUBLE_EQ(m.getScale(1), -2);
    EXPECT_DOUBLE_EQ(m.getScale(2), 3);
    EXPECT_TRUE(m.setScale(0.5));
    EXPECT_TRUE(vectorsNear(m.getScale(), {0.5, 0.5, 0.5}, 0.0));
}

// Whatever placement produced the axes, including upside down, straight down and a turn away from
// straight up, getAngle must rebuild the same direction and up.
TEST(KitModelPlacement, AngleRebuildsTheStoredAxes) {
    const std::function<void(fk_Model&)> placements[] = {
        [](fk_Model&) {},
        [](fk_Model& m) { m.glVec(1, 0, 0); },
        [](fk_Model& m) {
            m.glVec(-0.3, 0.4, 0.5);
            m.glUpvec(1, 0, 0);
        },
        [](fk_Model& m) {
            m.glVec(0, 0, 1);
            m.glUpvec(0.2, -1, 0);
        },                                           // upside down
        [](fk_Model& m) { m.glFocus(0, -10, 0); },   // straight down
        [](fk_Model& m) {
            m.glFocus(0, 10, 0);
            m.loFocus(0.2, 0, -1);
        },
    };
    for (const auto& place : placements) {
        fk_Model m;
        place(m);
        fk_Quaternion q;
        q.setEuler(m.getAngle());
        EXPECT_TRUE(vectorsNear(q * fk_Vector(0, 0, -1), m.getDirection()));
        EXPECT_TRUE(vectorsNear(q * fk_Vector(0, 1, 0), m.getUpVector()));
    }
}

TEST(KitModelPlacement, AxesStayUnitAndPerpendicularAfterManyTurns) {
    fk_Model m;
    // After 10000 turn-and-move steps the axes must still be unit length and perpendicular to
    // within 1e-12.
    for (int i = 0; i < 10000; ++i) {
        m.loFocus(0.1, 0.05, -0.8);
        m.loMoveBy(0, 0, -1);
    }
    EXPECT_NEAR(m.getDirection().length(), 1.0, 1e-12);
    EXPECT_NEAR(m.getUpVector().length(), 1.0, 1e-12);
    EXPECT_NEAR(m.getDirection().dot(m.getUpVector()), 0.0, 1e-12);
}
