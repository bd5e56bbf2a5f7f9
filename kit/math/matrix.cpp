/*
 * Builds identity and single-axis rotation matrices and multiplies them, row by column, with
 * homogeneous vectors or other matrices.
 */
#include "kit/math/matrix.h"

#include <cmath>

fk_OrthoMatrix::fk_OrthoMatrix() { makeIdentity(); }

void fk_OrthoMatrix::makeIdentity() {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m[r][c] = r == c ? 1.0 : 0.0;
}

void fk_OrthoMatrix::setRotation(double angle, int axis) {
    makeIdentity();
    // An axis outside 0..2 leaves the identity just set.
    if (axis < 0 || axis > 2) return;
    const double c = std::cos(angle), s = std::sin(angle);
    // The two axes that turn, in right-handed order: x: (y, z), y: (z, x), z: (x, y).
    const int a = (axis + 1) % 3, b = (axis + 2) % 3;
    // For axis 2, a = 0 and b = 1, so angle pi/2 sends (1, 0, 0) to (0, 1, 0).
    m[a][a] = c;
    m[a][b] = -s;
    m[b][a] = s;
    m[b][b] = c;
}

fk_HVector fk_OrthoMatrix::operator*(const fk_HVector& v) const {
    const double in[4] = {v.x, v.y, v.z, v.w};
    double out[4];
    for (int r = 0; r < 4; ++r) out[r] = m[r][0] * in[0] + m[r][1] * in[1] + m[r][2] * in[2] + m[r][3] * in[3];
    return {out[0], out[1], out[2], out[3]};
}

fk_OrthoMatrix fk_OrthoMatrix::operator*(const fk_OrthoMatrix& b) const {
    fk_OrthoMatrix product;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            double sum = 0.0;
            // Entry (r, c) is row r of this times column c of b, so b acts on a vector first.
            for (int k = 0; k < 4; ++k) sum += m[r][k] * b.m[k][c];
            product.m[r][c] = sum;
        }
    return product;
}
