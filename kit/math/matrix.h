#pragma once

#include "kit/math/hvector.h"

// 4x4 matrix of an orthogonal transformation; identity by default. m[row][col].
class fk_OrthoMatrix {
public:
    double m[4][4];

    fk_OrthoMatrix();
    void makeIdentity();
    // Right-handed rotation by angle (radians) about axis 0 = x, 1 = y, 2 = z.
    void setRotation(double angle, int axis);

    fk_HVector operator*(const fk_HVector& v) const;
    fk_OrthoMatrix operator*(const fk_OrthoMatrix& b) const;
};
