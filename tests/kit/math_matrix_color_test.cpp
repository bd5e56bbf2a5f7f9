/*
 * Checks fk_OrthoMatrix and fk_Color. The default matrix must leave a point and its w unchanged,
 * and setRotation with axis index 0, 1 or 2 must turn right-handed and replace any earlier turn.
 * Two turns about one axis must add their angles. fk_Color::init must take all four components or
 * none of them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "kit/math/color.h"
#include "kit/math/matrix.h"
#include "tests/kit/math_expect.h"

namespace {
const double pi = std::acos(-1.0);
}

TEST(KitOrthoMatrix, DefaultIsIdentityAndCarriesTheHomogeneousW) {
    const fk_OrthoMatrix m;
    const fk_HVector h = m * fk_HVector(fk_Vector(1.0, -2.0, 3.0));
    // With a tolerance of 0, the identity must give back the exact coordinates.
    EXPECT_TRUE(vectorsNear(h, {1.0, -2.0, 3.0}, 0.0));
    EXPECT_EQ(h.w, 1.0);
}

TEST(KitOrthoMatrix, RotationsAreRightHanded) {
    struct Case {
        int axis;
        fk_Vector image;   // of (1, 2, 3) after a quarter turn
    };
    const Case cases[] = {
        {0, {1.0, -3.0, 2.0}},   // about x: y toward z
        {1, {3.0, 2.0, -1.0}},   // about y: (x, y, z) to (z, y, -x)
        {2, {-2.0, 1.0, 3.0}},   // about z: x toward y
    };
    for (const Case& c : cases) {
        fk_OrthoMatrix m;
        m.setRotation(pi / 2, c.axis);
        EXPECT_TRUE(vectorsNear(m * fk_HVector(fk_Vector(1.0, 2.0, 3.0)), c.image, 1e-12));
    }
    // Two turns about one axis make their sum; a matrix set again forgets the old turn.
    fk_OrthoMatrix a, b;
    a.setRotation(0.3, 1);
    b.setRotation(0.5, 1);
    fk_OrthoMatrix sum;
    sum.setRotation(0.8, 1);
    // 0.3 + 0.5 = 0.8 about axis index 1, so the product must equal the single 0.8 turn applied to
    // (1, 2, 3).
    EXPECT_TRUE(vectorsNear((a * b) * fk_HVector(fk_Vector(1, 2, 3)), sum * fk_HVector(fk_Vector(1, 2, 3)), 1e-12));
    a.setRotation(pi / 2, 2);
    // Had setRotation composed with the earlier 0.3 turn, (1, 0, 0) would not land on +y.
    EXPECT_TRUE(vectorsNear(a * fk_HVector(fk_Vector(1, 0, 0)), {0.0, 1.0, 0.0}, 1e-12));
}

TEST(KitColor, InitRefusesAllFourWhenAnyIsOutOfRange) {
    struct Case {
        double r, g, b, a;
        bool taken;
    };
    const Case cases[] = {
        {0.1, 0.2, 0.3, 0.4, true},       {-0.0001, 1.0001, 0.0, 1.0, true},   // the bounds themselves are accepted
        {-0.00011, 0.2, 0.3, 0.4, false}, {0.1, 1.00011, 0.3, 0.4, false},      {0.1, 0.2, 2.0, 0.4, false},
        {0.1, 0.2, 0.3, -1.0, false},     {std::nan(""), 0.2, 0.3, 0.4, false},
    };
    for (const Case& c : cases) {
        fk_Color colour(0.5, 0.6, 0.7, 0.8);
        EXPECT_EQ(colour.init(c.r, c.g, c.b, c.a), c.taken);
        // A refusal must keep all four starting values 0.5, 0.6, 0.7 and 0.8, so writing only the
        // valid components fails the case.
        const double expected[4] = {c.taken ? c.r : 0.5, c.taken ? c.g : 0.6, c.taken ? c.b : 0.7, c.taken ? c.a : 0.8};
        EXPECT_FLOAT_EQ(colour.getRed(), static_cast<float>(expected[0]));
        EXPECT_FLOAT_EQ(colour.getGreen(), static_cast<float>(expected[1]));
        EXPECT_FLOAT_EQ(colour.getBlue(), static_cast<float>(expected[2]));
        EXPECT_FLOAT_EQ(colour.getAlpha(), static_cast<float>(expected[3]));
    }
    // The three-argument constructor gives an alpha of 1.
    EXPECT_FLOAT_EQ(fk_Color(0.2, 0.2, 0.2).getAlpha(), 1.0f);
}
