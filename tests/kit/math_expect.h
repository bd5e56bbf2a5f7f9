/*
 * Assertion helpers for the math tests. They compare vectors and quaternions component by
 * component against an absolute tolerance, 1e-9 unless one is given. On failure they print both
 * values, so that an EXPECT_TRUE or ASSERT_TRUE message shows what was got and what was wanted.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "kit/math/quaternion.h"
#include "kit/math/vector.h"

// Component-wise comparison with a tolerance, reporting both vectors on failure.
inline ::testing::AssertionResult vectorsNear(const fk_Vector& actual, const fk_Vector& expected,
                                              double tolerance = 1e-9) {
    const fk_Vector d = actual - expected;
    // A NaN component always fails, since no comparison with NaN holds. A tolerance of 0 asks for
    // exact equality.
    if (std::fabs(d.x) <= tolerance && std::fabs(d.y) <= tolerance && std::fabs(d.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

inline ::testing::AssertionResult quaternionsNear(const fk_Quaternion& actual, const fk_Quaternion& expected,
                                                  double tolerance = 1e-9) {
    // Only the success of the vector check is used here; its own message is dropped and the whole
    // quaternion is printed instead.
    if (std::fabs(actual.s - expected.s) <= tolerance && vectorsNear(actual.v, expected.v, tolerance))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.s << "; " << actual.v.x << ", " << actual.v.y << ", "
                                         << actual.v.z << ") is not (" << expected.s << "; " << expected.v.x << ", "
                                         << expected.v.y << ", " << expected.v.z << ")";
}
