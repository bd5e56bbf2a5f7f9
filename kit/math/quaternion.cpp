#include "kit/math/quaternion.h"

#include <algorithm>
#include <cmath>

namespace {

// (cos(a/2); axis sin(a/2)): the turn by a about the unit axis.
fk_Quaternion axisRotation(const fk_Vector& axis, double halfAngle) {
    return {std::cos(halfAngle), axis * std::sin(halfAngle)};
}

}  // namespace

void fk_Quaternion::setEuler(double head, double pitch, double bank) {
    const fk_Quaternion turn = axisRotation({0.0, 1.0, 0.0}, -head / 2.0);
    const fk_Quaternion raise = axisRotation({1.0, 0.0, 0.0}, pitch / 2.0);
    const fk_Quaternion tilt = axisRotation({0.0, 0.0, 1.0}, -bank / 2.0);
    *this = turn * raise * tilt;
}

fk_Angle fk_Quaternion::getEuler() const {
    const fk_Quaternion& q = *this;
    return fk_AngleOfAxes(q * fk_Vector(0.0, 0.0, -1.0), q * fk_Vector(0.0, 1.0, 0.0));
}

double fk_Quaternion::abs() const { return std::sqrt(norm()); }

bool fk_Quaternion::normalize() {
    const double length = abs();
    if (length < 1e-12) return false;
    s /= length;
    v /= length;
    return true;
}

fk_Quaternion fk_Quaternion::operator*(const fk_Quaternion& q) const {
    return {s * q.s - v.dot(q.v), q.v * s + v * q.s + v.cross(q.v)};
}

fk_Vector fk_Quaternion::operator*(const fk_Vector& p) const {
    // Scale by the largest component before normalising so that tiny or huge stored values
    // neither underflow nor overflow.
    const double largest = std::max({std::fabs(s), std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
    if (largest == 0.0 || !std::isfinite(largest)) return {};
    fk_Quaternion unit(s / largest, v / largest);
    const double length = unit.abs();
    unit.s /= length;
    unit.v /= length;
    // p' = p + 2w (u x p) + 2 u x (u x p) for the unit quaternion (w; u).
    const fk_Vector t = unit.v.cross(p) * 2.0;
    return p + t * unit.s + unit.v.cross(t);
}

bool fk_Quaternion::operator==(const fk_Quaternion& q) const {
    return std::fabs(s - q.s) < 1e-12 && v == q.v;
}

const fk_Quaternion& fk_QuaternionSlerp(const fk_Quaternion& q1, const fk_Quaternion& q2, double t) {
    // The game copies the result at once; one shared value is what it expects.
    static fk_Quaternion result;
    const double length1 = q1.abs(), length2 = q2.abs();
    double weight1 = 1.0 - t, weight2 = t;
    if (length1 >= 1e-12 && length2 >= 1e-12) {
        const double cosine = std::clamp(q1.dot(q2) / (length1 * length2), -1.0, 1.0);
        const double sine = std::sqrt(1.0 - cosine * cosine);
        // Nearly parallel (or opposite) ends keep the linear blend: the arc is too short (or
        // its plane undefined) to divide by its sine.
        if (sine >= 1e-6) {
            const double angle = std::atan2(sine, cosine);
            weight1 = std::sin((1.0 - t) * angle) / sine;
            weight2 = std::sin(t * angle) / sine;
        }
    }
    result = q1 * weight1 + q2 * weight2;
    return result;
}

fk_Angle fk_AngleOfAxes(const fk_Vector& direction, const fk_Vector& up) {
    fk_Vector d = direction;
    if (!d.normalize()) return {};
    const double pitch = std::asin(std::clamp(d.y, -1.0, 1.0));
    const double horizontal = d.x * d.x + d.z * d.z;
    // Looking straight up or down any head will do; 0 leaves the turn to the bank.
    const double head = horizontal < 1e-24 ? 0.0 : std::atan2(d.x, -d.z);
    // The up and right vectors of (head, pitch, 0); the bank turns up from the first toward
    // the second.
    const double sh = std::sin(head), ch = std::cos(head), sp = std::sin(pitch), cp = std::cos(pitch);
    const fk_Vector upWithoutBank(-sh * sp, cp, ch * sp);
    const fk_Vector rightWithoutBank(ch, 0.0, sh);
    const double bank = std::atan2(up.dot(rightWithoutBank), up.dot(upWithoutBank));
    return {head, pitch, bank};
}
