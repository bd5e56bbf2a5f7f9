#pragma once

// Head, pitch and bank in radians. (0, 0, 0) is the default orientation: direction (0, 0, -1),
// up (0, 1, 0). Positive head turns the direction toward +x, positive pitch raises it, positive
// bank tilts the up vector toward +x; direction = (cos p sin h, sin p, -cos p cos h).
struct fk_Angle {
    double h = 0.0, p = 0.0, b = 0.0;
    constexpr fk_Angle() = default;
    constexpr fk_Angle(double h_, double p_, double b_) : h(h_), p(p_), b(b_) {}
};
