// The shortcuts of the posing path against the general routes they stand for: the rotation of
// a pair of axes without the Euler round trip, and the spherical blend with one sine and cosine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "kit/math/quaternion.h"
#include "tests/kit/math_expect.h"

namespace {

constexpr double pi = 3.141592653589793;

fk_Quaternion eulerRoundTrip(const fk_Vector& direction, const fk_Vector& up) {
    fk_Quaternion q;
    q.setEuler(fk_AngleOfAxes(direction, up));
    return q;
}

}   // namespace

TEST(KitQuaternionOfAxes, MatchesTheEulerRoundTripSignIncluded) {
    struct Case {
        const char* what;
        fk_Vector direction, up;
    };
    const Case cases[] = {
        {"default", {0, 0, -1}, {0, 1, 0}},
        {"looking back, head +pi", {0, 0, 1}, {0, 1, 0}},
        {"looking back, head -pi", {-0.0, 0, 1}, {0, 1, 0}},
        {"quarter turn right", {1, 0, 0}, {0, 1, 0}},
        {"quarter turn left", {-1, 0, 0}, {0, 1, 0}},
        {"upside down", {0, 0, -1}, {0, -1, 0}},
        {"looking back upside down", {0, 0, 1}, {0, -1, 0}},
        {"bank a quarter right", {0, 0, -1}, {1, 0, 0}},
        {"bank a quarter left", {0, 0, -1}, {-1, 0, 0}},
        {"straight up", {0, 1, 0}, {0, 0, 1}},
        {"straight up, up ahead", {0, 1, 0}, {0, 0, -1}},
        {"straight up, up to the side", {0, 1, 0}, {-1, 0, 0}},
        {"straight down", {0, -1, 0}, {0, 0, -1}},
        {"straight down, up behind", {0, -1, 0}, {0, 0, 1}},
        {"almost straight up, below the head threshold", {1e-13, 1, 0}, {0, 0, 1}},
        {"almost straight up, above the head threshold", {1e-11, 1, -1e-11}, {0, 0, 1}},
        {"steep pitch", {1e-5, 1, 2e-5}, {0, 0, 1}},
        {"unnormalised axes", {3e-3, -2e-3, -4e-3}, {0, 5e3, 1e3}},
        {"large axes", {1e5, 2e5, -3e5}, {-2e5, 1e5, 0}},
        {"up not perpendicular", {0, 0, -1}, {0.3, 1, 0.8}},
        {"zero up", {1, 2, 3}, {0, 0, 0}},
        {"zero direction", {0, 0, 0}, {0, 1, 0}},
        {"up along the direction", {0, 0, -1}, {0, 0, -2}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(quaternionsNear(fk_QuaternionOfAxes(c.direction, c.up), eulerRoundTrip(c.direction, c.up), 1e-12))
            << c.what;
    }
}

TEST(KitQuaternionOfAxes, MatchesTheEulerRoundTripForManyOrientations) {
    std::mt19937 random(20261215);
    std::uniform_real_distribution<double> angle(-pi, pi);
    for (int i = 0; i < 2000; ++i) {
        fk_Quaternion turn;
        turn.setEuler(angle(random), angle(random) / 2, angle(random));
        const fk_Vector direction = turn * fk_Vector(0, 0, -1);
        const fk_Vector up = turn * fk_Vector(0, 1, 0);
        const fk_Quaternion fast = fk_QuaternionOfAxes(direction, up);
        ASSERT_TRUE(quaternionsNear(fast, eulerRoundTrip(direction, up), 1e-12)) << "orientation " << i;
        // The result turns the default axes into the given ones.
        ASSERT_TRUE(vectorsNear(fast * fk_Vector(0, 0, -1), direction, 1e-12)) << "orientation " << i;
        ASSERT_TRUE(vectorsNear(fast * fk_Vector(0, 1, 0), up, 1e-12)) << "orientation " << i;
    }
}

TEST(KitQuaternionSlerp, WeightsAreTheSinesOfTheArcParts) {
    // Ends at several angles, down to an arc whose sine is just above the linear threshold, and
    // blend parameters inside and outside 0..1.
    const double angles[] = {2e-6, 1e-3, 0.4, pi / 2, 2.5, pi - 1e-3};
    const double ts[] = {0.0, 1e-9, 0.125, 0.5, 0.9, 1.0 - 1e-9, 1.0, -0.25, 1.5};
    const fk_Quaternion from(0.6, 0.0, 0.8, 0.0);
    for (double a : angles) {
        // A second end at arc a from the first, in the plane of the first and (0; 1, 0, 0),
        // scaled to check that the weights work on the stored values.
        const fk_Quaternion to = (from * std::cos(a) + fk_Quaternion(0, 1, 0, 0) * std::sin(a)) * 2.0;
        // The arc as the blend measures it: from the normalised dot product of the ends.
        const double cosine = from.dot(to) / (from.abs() * to.abs());
        const double sine = std::sqrt(1 - cosine * cosine);
        const double arc = std::atan2(sine, cosine);
        for (double t : ts) {
            const fk_Quaternion expected = from * (std::sin((1 - t) * arc) / sine) + to * (std::sin(t * arc) / sine);
            EXPECT_TRUE(quaternionsNear(fk_QuaternionSlerp(from, to, t), expected, 1e-12)) << "arc " << a << " t " << t;
        }
    }
    // t = 0 gives the first end exactly.
    const fk_Quaternion quarter(std::cos(pi / 4), 0, std::sin(pi / 4), 0);
    const fk_Quaternion start = fk_QuaternionSlerp(quarter, fk_Quaternion(1, 0, 0, 0), 0.0);
    EXPECT_EQ(start.s, quarter.s);
    EXPECT_EQ(start.v.y, quarter.v.y);
}
