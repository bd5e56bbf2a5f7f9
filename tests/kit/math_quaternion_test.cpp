/*
 * Checks fk_Quaternion against values built independently. It covers scalar-first construction and
 * the conjugate, the Hamilton product, and equality with separate scalar and vector thresholds.
 * setEuler is checked as the product of three axis turns and by where it sends the default
 * direction (0, 0, -1) and up (0, 1, 0). Further tests cover the getEuler round trip, rotation by
 * the normalised value, normalize, and fk_QuaternionSlerp at its ends, midpoint, long arcs and its
 * linear fallback.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "kit/math/quaternion.h"
#include "tests/kit/math_expect.h"

namespace {

const double pi = std::acos(-1.0);
// r = cos(pi/4) = sin(pi/4): the components of a quarter turn about one axis.
const double r = std::sqrt(0.5);

// (cos(a/2); axis sin(a/2)), written out independently of the kit.
fk_Quaternion about(double x, double y, double z, double angle) {
    // The result is a unit quaternion only when (x, y, z) is a unit axis; every call here passes
    // one.
    return {std::cos(angle / 2), x * std::sin(angle / 2), y * std::sin(angle / 2), z * std::sin(angle / 2)};
}

fk_Vector directionOf(double h, double p) {
    // h = 0 and p = 0 give (0, 0, -1); h = pi/2 gives (1, 0, 0); p = pi/2 gives (0, 1, 0).
    return {std::cos(p) * std::sin(h), std::sin(p), -std::cos(p) * std::cos(h)};
}

}   // namespace

TEST(KitQuaternion, DefaultIsAllZeroAndConstructorIsScalarFirst) {
    EXPECT_TRUE(quaternionsNear(fk_Quaternion(), {0.0, 0.0, 0.0, 0.0}, 0.0));
    const fk_Quaternion q(0.5, 1.0, 2.0, 3.0);
    EXPECT_EQ(q.s, 0.5);
    EXPECT_TRUE(vectorsNear(q.v, {1.0, 2.0, 3.0}, 0.0));
    EXPECT_TRUE(quaternionsNear(q.conj(), {0.5, -1.0, -2.0, -3.0}, 0.0));
}

TEST(KitQuaternion, HamiltonProductOfTheUnitAxes) {
    struct Case {
        fk_Quaternion a, b, product;
    };
    const fk_Quaternion one(1, 0, 0, 0), i(0, 1, 0, 0), j(0, 0, 1, 0), k(0, 0, 0, 1);
    // Worked product: (1; 2, 3, 4)(5; 6, 7, 8) has scalar 5 - (12 + 21 + 32) = -60. Its vector is
    // 1(6, 7, 8) + 5(2, 3, 4) + (2, 3, 4) × (6, 7, 8) = (6, 7, 8) + (10, 15, 20) + (-4, 8, -4) =
    // (12, 30, 24).
    const Case cases[] = {
        {i, j, k},
        {j, i, k * -1.0},
        {j, k, i},
        {k, i, j},
        {i, i, one * -1.0},
        {one, k, k},
        {{1, 2, 3, 4}, {5, 6, 7, 8}, {-60, 12, 30, 24}},
    };
    for (const Case& c : cases) EXPECT_TRUE(quaternionsNear(c.a * c.b, c.product));
}

TEST(KitQuaternion, EqualityUsesTheScalarAndVectorThresholds) {
    const fk_Quaternion q(0.5, 1.0, 2.0, 3.0);
    // The scalar may differ by just under 1e-12. The vector part is compared like fk_Vector
    // equality, which allows a distance just under 1e-6.
    EXPECT_TRUE(q == fk_Quaternion(0.5 + 0.9e-12, 1.0 + 0.9e-6, 2.0, 3.0));
    EXPECT_TRUE(q != fk_Quaternion(0.5 + 1.1e-12, 1.0, 2.0, 3.0));
    EXPECT_TRUE(q != fk_Quaternion(0.5, 1.0, 2.0 + 1.1e-6, 3.0));
}

TEST(KitQuaternion, SetEulerIsTheProductOfTheThreeAxisTurns) {
    struct Case {
        double h, p, b;
        fk_Quaternion expected;   // worked out by hand
    };
    const Case cases[] = {
        {0.0, 0.0, 0.0, {1.0, 0.0, 0.0, 0.0}},        {pi / 2, 0.0, 0.0, {r, 0.0, -r, 0.0}},
        {0.0, pi / 2, 0.0, {r, r, 0.0, 0.0}},         {0.0, 0.0, pi / 2, {r, 0.0, 0.0, -r}},
        {pi / 2, pi / 2, 0.0, {0.5, 0.5, -0.5, 0.5}}, {0.0, pi / 2, pi / 2, {0.5, 0.5, 0.5, -0.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.h << " " << c.p << " " << c.b);
        // Starting from (9, 9, 9, 9) shows that setEuler overwrites all four components rather
        // than building on them.
        fk_Quaternion q(9, 9, 9, 9);
        q.setEuler(c.h, c.p, c.b);
        EXPECT_TRUE(quaternionsNear(q, c.expected));
    }

    // Arbitrary angles: the left-to-right product R_Y(-h) R_X(p) R_Z(-b).
    const double angles[][3] = {{0.3, -0.4, 0.5}, {-2.5, 1.2, -3.0}, {3.1, 0.0, 1.0}};
    for (const auto& a : angles) {
        fk_Quaternion q;
        q.setEuler(fk_Angle(a[0], a[1], a[2]));
        // In the left-to-right product the bank turn acts on a vector first, then pitch, then
        // head.
        const fk_Quaternion product = about(0, 1, 0, -a[0]) * about(1, 0, 0, a[1]) * about(0, 0, 1, -a[2]);
        EXPECT_TRUE(quaternionsNear(q, product));
        // Head and pitch point the direction as the angle convention says.
        EXPECT_TRUE(vectorsNear(q * fk_Vector(0, 0, -1), directionOf(a[0], a[1])));
    }
}

TEST(KitQuaternion, EulerTurnsTheDefaultAxesAsTheConventionSays) {
    struct Case {
        double h, p, b;
        fk_Vector direction, up;
    };
    // Worked last case: pitch pi/2 raises the direction to +y and up to +z. Head pi/2 then turns
    // about y by -pi/2, taking (x, y, z) to (-z, y, x), so up ends at (-1, 0, 0).
    const Case cases[] = {
        {pi / 2, 0.0, 0.0, {1, 0, 0}, {0, 1, 0}},    // head toward +x
        {0.0, pi / 2, 0.0, {0, 1, 0}, {0, 0, 1}},    // pitch raises
        {0.0, 0.0, pi / 2, {0, 0, -1}, {1, 0, 0}},   // bank tilts up toward +x
        {pi, 0.0, 0.0, {0, 0, 1}, {0, 1, 0}},      {pi / 2, pi / 2, 0.0, {0, 1, 0}, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        fk_Quaternion q;
        q.setEuler(c.h, c.p, c.b);
        EXPECT_TRUE(vectorsNear(q * fk_Vector(0, 0, -1), c.direction));
        EXPECT_TRUE(vectorsNear(q * fk_Vector(0, 1, 0), c.up));
    }
}

TEST(KitQuaternion, GetEulerRoundTrips) {
    const fk_Angle angles[] = {
        {0.0, 0.0, 0.0}, {0.3, -0.4, 0.5}, {-2.5, 1.2, -3.0}, {3.0, -1.5, 2.0}, {-0.1, 0.7, -1.9},
    };
    // The angles keep |p| below pi/2 and h and b inside (-pi, pi), so each is expected back as
    // itself within 1e-9.
    for (const fk_Angle& a : angles) {
        fk_Quaternion q;
        q.setEuler(a);
        const fk_Angle back = q.getEuler();
        EXPECT_NEAR(back.h, a.h, 1e-9);
        EXPECT_NEAR(back.p, a.p, 1e-9);
        EXPECT_NEAR(back.b, a.b, 1e-9);
    }
    // Looking straight up or down head and bank are not apart; the rotation still comes back.
    for (double p : {pi / 2, -pi / 2}) {
        fk_Quaternion q;
        q.setEuler(0.8, p, -0.3);
        fk_Quaternion again;
        again.setEuler(q.getEuler());
        EXPECT_TRUE(vectorsNear(again * fk_Vector(0, 0, -1), q * fk_Vector(0, 0, -1)));
        EXPECT_TRUE(vectorsNear(again * fk_Vector(0, 1, 0), q * fk_Vector(0, 1, 0)));
    }
}

TEST(KitQuaternion, RotatesByTheNormalisedValue) {
    const fk_Quaternion quarterAboutY = about(0, 1, 0, pi / 2);
    const fk_Vector p(1.0, 2.0, 3.0);
    // A quarter turn about y takes (x, y, z) to (z, y, -x).
    EXPECT_TRUE(vectorsNear(quarterAboutY * p, {3.0, 2.0, -1.0}));
    EXPECT_TRUE(vectorsNear((quarterAboutY * 5.0) * p, {3.0, 2.0, -1.0}));
    // The square of 1e-200 underflows a double to zero, yet the scaled quaternion must still
    // rotate like the unit one.
    EXPECT_TRUE(vectorsNear((quarterAboutY * 1e-200) * p, {3.0, 2.0, -1.0}));
    // The zero quaternion must give the zero vector exactly, with no NaN.
    EXPECT_TRUE(vectorsNear(fk_Quaternion() * p, {0.0, 0.0, 0.0}, 0.0));

    fk_Quaternion q = quarterAboutY * 4.0;
    EXPECT_TRUE(q.normalize());
    EXPECT_TRUE(quaternionsNear(q, quarterAboutY));
    fk_Quaternion zero;
    // normalize reports false on zero and leaves all four components at zero.
    EXPECT_FALSE(zero.normalize());
    EXPECT_TRUE(quaternionsNear(zero, {0, 0, 0, 0}, 0.0));
}

TEST(KitQuaternionSlerp, EndsAndMidpoint) {
    const fk_Quaternion identity(1, 0, 0, 0), quarter = about(0, 1, 0, pi / 2);
    EXPECT_TRUE(quaternionsNear(fk_QuaternionSlerp(identity, quarter, 0.0), identity, 1e-15));
    EXPECT_TRUE(quaternionsNear(fk_QuaternionSlerp(identity, quarter, 1.0), quarter, 1e-15));
    // Half the arc from the identity to a quarter turn is an eighth turn: about(0, 1, 0, pi/4).
    EXPECT_TRUE(quaternionsNear(fk_QuaternionSlerp(identity, quarter, 0.5), about(0, 1, 0, pi / 4)));
    EXPECT_TRUE(quaternionsNear(fk_QuaternionSlerp(identity, quarter, 0.25), about(0, 1, 0, pi / 8)));
}

TEST(KitQuaternionSlerp, FollowsTheKeysAsWrittenWithoutSignFlip) {
    // A three-quarter turn written with a negative scalar: the blend goes the long way, through
    // the 135-degree turn, not the 45-degree turn back that the shortest arc would take.
    const fk_Quaternion identity(1, 0, 0, 0), threeQuarters = about(0, 1, 0, 3 * pi / 2);
    // cos(0)cos(3pi/4) = -r is negative. This precondition makes the test mean something, since a
    // blend that negated one end to take the short way would fail.
    ASSERT_LT(identity.dot(threeQuarters), 0.0);
    // Halfway along the 3pi/2 turn as written is 3pi/4.
    EXPECT_TRUE(quaternionsNear(fk_QuaternionSlerp(identity, threeQuarters, 0.5), about(0, 1, 0, 3 * pi / 4)));
}

TEST(KitQuaternionSlerp, ParallelOrZeroEndsBlendLinearly) {
    const fk_Quaternion q = about(1, 0, 0, 0.7), zero;
    struct Case {
        fk_Quaternion a, b;
        double t;
        fk_Quaternion expected;
    };
    // The expected values are (1 - t)a + tb. Examples: q and 2q at 0.5 give 0.5q + q = 1.5q; q and
    // -q at 0.25 give 0.75q - 0.25q = 0.5q; q and -q at 0.5 give zero.
    const Case cases[] = {
        {q, q, 0.3, q},
        {q, q * 2.0, 0.5, q * 1.5},
        {q, q * -1.0, 0.25, q * 0.5},   // opposite ends: no arc to divide by
        {q, q * -1.0, 0.5, zero},
        {zero, q, 0.25, q * 0.25},
        {q, zero, 0.25, q * 0.75},
    };
    for (const Case& c : cases) {
        const fk_Quaternion result = fk_QuaternionSlerp(c.a, c.b, c.t);
        // Checking two components for finiteness catches a division by a zero sine before the
        // value comparison.
        EXPECT_TRUE(std::isfinite(result.s) && std::isfinite(result.v.x));
        EXPECT_TRUE(quaternionsNear(result, c.expected));
    }
}
