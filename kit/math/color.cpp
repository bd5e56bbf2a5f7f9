/*
 * Stores four double components as floats only once all four pass the range check.
 */
#include "kit/math/color.h"

namespace {
// The slack admits rounding just past 0..1, and values there are stored unclamped; NaN fails both
// comparisons.
bool inRange(double c) { return c >= -0.0001 && c <= 1.0001; }
}   // namespace

fk_Color::fk_Color(double r, double g, double b, double a) { init(r, g, b, a); }

bool fk_Color::init(double r, double g, double b, double a) {
    if (!inRange(r) || !inRange(g) || !inRange(b) || !inRange(a)) return false;
    col[0] = static_cast<float>(r);
    col[1] = static_cast<float>(g);
    col[2] = static_cast<float>(b);
    col[3] = static_cast<float>(a);
    return true;
}
