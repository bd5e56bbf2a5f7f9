/*
 * Checks fk_Vector. Zero and equality are decided by a squared length below 1e-12, and normalize
 * leaves vectors under that threshold alone and reports false. Arithmetic, dot and length, a
 * right-handed cross product, the compound assignments and init are covered, as is the result of
 * unary minus when it is copied, bound by reference, or assigned back into its own operand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "kit/math/vector.h"
#include "tests/kit/math_expect.h"

TEST(KitVector, EqualityAndZeroUseTheSquaredThreshold) {
    struct Case {
        fk_Vector v;
        bool zero;
    };
    const Case cases[] = {
        {{0.0, 0.0, 0.0}, true},           {{0.99e-6, 0.0, 0.0}, true},    // squared 0.98e-12
        {{0.0, -0.99e-6, 0.0}, true},      {{1.01e-6, 0.0, 0.0}, false},   // squared 1.02e-12
        {{0.6e-6, 0.6e-6, 0.6e-6}, false},                                 // squared 1.08e-12: every axis counts
        {{1.0, 0.0, 0.0}, false},
    };
    const fk_Vector base(5.0, -2.0, 7.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v.x + c.v.y + c.v.z);
        EXPECT_EQ(c.v.isZero(), c.zero);
        // Equality is checked through a small offset from base, so == must apply the same
        // threshold to the difference.
        EXPECT_EQ(base + c.v == base, c.zero);
        EXPECT_EQ(base + c.v != base, !c.zero);
    }
}

TEST(KitVector, NormalizeScalesToUnitOrLeavesTinyVectorsAlone) {
    struct Case {
        fk_Vector v;
        bool answer;
        fk_Vector after;
    };
    const Case cases[] = {
        {{3.0, 4.0, 0.0}, true, {0.6, 0.8, 0.0}},    {{0.0, 0.0, -2.5}, true, {0.0, 0.0, -1.0}},
        {{1.1e-6, 0.0, 0.0}, true, {1.0, 0.0, 0.0}}, {{0.9e-6, 0.0, 0.0}, false, {0.9e-6, 0.0, 0.0}},
        {{0.0, 0.0, 0.0}, false, {0.0, 0.0, 0.0}},
    };
    for (const Case& c : cases) {
        fk_Vector v = c.v;
        EXPECT_EQ(v.normalize(), c.answer);
        EXPECT_TRUE(vectorsNear(v, c.after, 1e-15));
    }
}

TEST(KitVector, ArithmeticDotCrossAndLength) {
    const fk_Vector a(1.0, 2.0, 3.0), b(-4.0, 0.5, 2.0);
    EXPECT_TRUE(vectorsNear(a + b, {-3.0, 2.5, 5.0}));
    EXPECT_TRUE(vectorsNear(a - b, {5.0, 1.5, 1.0}));
    EXPECT_TRUE(vectorsNear(a * 2.0, {2.0, 4.0, 6.0}));
    EXPECT_TRUE(vectorsNear(2.0 * a, {2.0, 4.0, 6.0}));
    EXPECT_TRUE(vectorsNear(a / 4.0, {0.25, 0.5, 0.75}));
    EXPECT_DOUBLE_EQ(a.dot(b), -4.0 + 1.0 + 6.0);
    EXPECT_DOUBLE_EQ(fk_Vector(2.0, 3.0, 6.0).length(), 7.0);

    // Right-handed: x × y = z, and the model's right is direction × up.
    EXPECT_TRUE(vectorsNear(fk_Vector(1, 0, 0).cross({0, 1, 0}), {0, 0, 1}));
    EXPECT_TRUE(vectorsNear(fk_Vector(0, 1, 0).cross({0, 0, -1}), {-1, 0, 0}));
    EXPECT_TRUE(vectorsNear(fk_Vector(0, 0, -1).cross({0, 1, 0}), {1, 0, 0}));
    // Worked cross product: (2·2 - 3·0.5, 3·(-4) - 1·2, 1·0.5 - 2·(-4)) = (2.5, -14, 8.5).
    EXPECT_TRUE(vectorsNear(a.cross(b), {2.0 * 2.0 - 3.0 * 0.5, 3.0 * -4.0 - 1.0 * 2.0, 1.0 * 0.5 - 2.0 * -4.0}));

    fk_Vector c = a;
    c += b;
    c -= fk_Vector(1.0, 1.0, 1.0);
    c *= 2.0;
    // (-3, 2.5, 5) minus (1, 1, 1) is (-4, 1.5, 4), and doubling it gives (-8, 3, 8).
    EXPECT_TRUE(vectorsNear(c, {-8.0, 3.0, 8.0}));
    c.init();
    EXPECT_TRUE(vectorsNear(c, {0.0, 0.0, 0.0}, 0.0));
}

TEST(KitVector, NegationIsRightUntilTheNextOneAndCopiesKeepIt) {
    const fk_Vector a(1.0, -2.0, 3.0), b(4.0, 5.0, -6.0);
    const fk_Vector first = -a;   // copied at once, as the game does
    // second is bound by reference and read before any further negation runs. first is a copy, so
    // no later negation can change it.
    const fk_Vector& second = -b;
    EXPECT_TRUE(vectorsNear(first, {-1.0, 2.0, -3.0}, 0.0));
    EXPECT_TRUE(vectorsNear(second, {-4.0, -5.0, 6.0}, 0.0));
    // Negating a vector into itself works although the result is shared storage.
    fk_Vector c = b;
    // The negation reads c while its result is assigned back into c; the components must still
    // come out negated.
    c = -c;
    EXPECT_TRUE(vectorsNear(c, {-4.0, -5.0, 6.0}, 0.0));
}
