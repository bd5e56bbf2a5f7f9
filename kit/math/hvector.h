#pragma once

#include "kit/math/vector.h"

// Homogeneous 4-vector; from an fk_Vector w is 1.
class fk_HVector {
public:
    double x = 0.0, y = 0.0, z = 0.0, w = 1.0;

    constexpr fk_HVector() = default;
    constexpr fk_HVector(double x_, double y_, double z_, double w_ = 1.0) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr fk_HVector(const fk_Vector& v) : x(v.x), y(v.y), z(v.z), w(1.0) {}   // NOLINT: implicit on purpose

    fk_Vector getV() const { return {x, y, z}; }
    operator fk_Vector() const { return getV(); }
};
