#include "kit/math/vector.h"

const fk_Vector& fk_Vector::operator-() const {
    // The game copies the result at once; one shared value is what it expects.
    static fk_Vector negation;
    negation.set(-x, -y, -z);
    return negation;
}
