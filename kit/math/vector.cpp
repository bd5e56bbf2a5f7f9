#include "kit/math/vector.h"

#include <cmath>

const fk_Vector& fk_Vector::operator-() const {
    // The game copies the result at once; one shared value is what it expects.
    static fk_Vector negation;
    negation.set(-x, -y, -z);
    return negation;
}

bool fk_Vector::operator==(const fk_Vector& b) const { return (*this - b).lengthSquared() < 1e-12; }

double fk_Vector::length() const { return std::sqrt(lengthSquared()); }

bool fk_Vector::normalize() {
    const double squared = lengthSquared();
    if (squared < 1e-12) return false;
    const double length = std::sqrt(squared);
    x /= length;
    y /= length;
    z /= length;
    return true;
}
