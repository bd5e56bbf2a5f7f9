#include "kit/math/quaternion.h"

#include <algorithm>
#include <cmath>

namespace {

// Cosine and sine of half the angle atan2(y, x), for the cosine c = x / r and sine s = y / r of
// the whole angle (r > 0). The half angle lies in -pi/2..pi/2, so its cosine is never negative;
// y decides the sign of the sine as it decides the sign of atan2, a signed zero included. The
// larger of the two comes from a square root, the other from sin a = 2 sin(a/2) cos(a/2), so
// neither loses precision.
void halfAngle(double x, double y, double c, double s, double& halfCosine, double& halfSine) {
    if (x >= 0.0) {
        halfCosine = std::sqrt((1.0 + c) * 0.5);
        halfSine = s / (2.0 * halfCosine);
    } else {
        halfSine = std::copysign(std::sqrt((1.0 - c) * 0.5), y);
        halfCosine = s / (2.0 * halfSine);
    }
}

// (cos(a/2); axis sin(a/2)): the turn by a about the unit axis.
fk_Quaternion axisRotation(const fk_Vector& axis, double halfAngle) {
    return {std::cos(halfAngle), axis * std::sin(halfAngle)};
}

}   // namespace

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

namespace {

// The arc between two stored quaternions as the blend measures it.
struct Arc {
    bool spherical = false;   // both ends non-zero and far enough apart to divide by the sine
    double cosine = 0.0, sine = 0.0, angle = 0.0;
};

Arc arcBetween(const fk_Quaternion& q1, const fk_Quaternion& q2) {
    Arc arc;
    const double length1 = q1.abs(), length2 = q2.abs();
    if (length1 >= 1e-12 && length2 >= 1e-12) {
        arc.cosine = std::clamp(q1.dot(q2) / (length1 * length2), -1.0, 1.0);
        arc.sine = std::sqrt(1.0 - arc.cosine * arc.cosine);
        // Nearly parallel (or opposite) ends keep the linear blend: the arc is too short (or
        // its plane undefined) to divide by its sine.
        if (arc.sine >= 1e-6) {
            arc.spherical = true;
            arc.angle = std::atan2(arc.sine, arc.cosine);
        }
    }
    return arc;
}

}   // namespace

const fk_Quaternion& fk_QuaternionSlerp(const fk_Quaternion& q1, const fk_Quaternion& q2, double t) {
    // The game copies the result at once; one shared value is what it expects.
    static fk_Quaternion result;
    double weight1 = 1.0 - t, weight2 = t;
    const Arc arc = arcBetween(q1, q2);
    if (arc.spherical) {
        // sin((1 - t) a) = sin a cos(t a) - cos a sin(t a): one sine and cosine of t a serve
        // both weights.
        const double part = t * arc.angle;
        const double sinePart = std::sin(part), cosinePart = std::cos(part);
        weight1 = cosinePart - arc.cosine * sinePart / arc.sine;
        weight2 = sinePart / arc.sine;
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

fk_Quaternion fk_QuaternionOfAxes(const fk_Vector& direction, const fk_Vector& up) {
    fk_Quaternion q;
    fk_Vector d = direction;
    if (!d.normalize()) {
        q.setEuler(0.0, 0.0, 0.0);
        return q;
    }
    // Pitch asin(d.y): its cosine is never negative; (1 - s)(1 + s) keeps it exact near +-1.
    const double sp = std::clamp(d.y, -1.0, 1.0);
    const double cp = std::sqrt((1.0 - sp) * (1.0 + sp));
    const double pitchCosine = std::sqrt((1.0 + cp) * 0.5);
    const double pitchSine = sp / (2.0 * pitchCosine);
    // Head atan2(d.x, -d.z), 0 looking straight up or down.
    double sh = 0.0, ch = 1.0, headCosine = 1.0, headSine = 0.0;
    const double horizontal = d.x * d.x + d.z * d.z;
    if (!(horizontal < 1e-24)) {
        const double r = std::sqrt(horizontal);
        sh = d.x / r;
        ch = -d.z / r;
        halfAngle(-d.z, d.x, ch, sh, headCosine, headSine);
    }
    // Bank atan2(up . right, up . upWithoutBank) as in fk_AngleOfAxes.
    const fk_Vector upWithoutBank(-sh * sp, cp, ch * sp);
    const fk_Vector rightWithoutBank(ch, 0.0, sh);
    const double across = up.dot(rightWithoutBank), along = up.dot(upWithoutBank);
    const double length = std::sqrt(across * across + along * along);
    if (!(length > 1e-150 && length < 1e150)) {
        // No bank angle to speak of (or none representable): the general route decides.
        q.setEuler(fk_AngleOfAxes(direction, up));
        return q;
    }
    double bankCosine = 1.0, bankSine = 0.0;
    halfAngle(along, across, along / length, across / length, bankCosine, bankSine);
    // R_Y(-head) R_X(pitch) R_Z(-bank), as setEuler builds it.
    const fk_Quaternion turn(headCosine, 0.0, -headSine, 0.0);
    const fk_Quaternion raise(pitchCosine, pitchSine, 0.0, 0.0);
    const fk_Quaternion tilt(bankCosine, 0.0, 0.0, -bankSine);
    return turn * raise * tilt;
}
