#pragma once

#include <cmath>

#include "kit/math/angle.h"
#include "kit/math/vector.h"

// Rotation quaternion: scalar part s and vector part v. The default value is all zero, not the
// identity. Values are stored as given and never normalised.
class fk_Quaternion {
public:
    double s = 0.0;
    fk_Vector v;

    constexpr fk_Quaternion() = default;
    constexpr fk_Quaternion(double s_, double x, double y, double z) : s(s_), v(x, y, z) {}
    constexpr fk_Quaternion(double s_, const fk_Vector& v_) : s(s_), v(v_) {}

    void set(double s_, double x, double y, double z) {
        s = s_;
        v.set(x, y, z);
    }
    // Replaces the value with R_Y(-head) R_X(pitch) R_Z(-bank), Hamilton products left to right.
    void setEuler(double head, double pitch, double bank);
    void setEuler(const fk_Angle& angle) { setEuler(angle.h, angle.p, angle.b); }
    // Head, pitch and bank of the rotation by the normalised value; the zero quaternion gives
    // (0, 0, 0). Pitch lies in -pi/2..pi/2, head and bank in -pi..pi.
    fk_Angle getEuler() const;

    fk_Quaternion conj() const { return {s, -v.x, -v.y, -v.z}; }
    double norm() const { return s * s + v.lengthSquared(); }
    double abs() const { return std::sqrt(norm()); }
    bool normalize() {
        const double length = abs();
        if (length < 1e-12) return false;
        s /= length;
        v /= length;
        return true;
    }

    // Hamilton product
    fk_Quaternion operator*(const fk_Quaternion& q) const {
        return {s * q.s - v.dot(q.v), q.v * s + v * q.s + v.cross(q.v)};
    }
    fk_Quaternion operator+(const fk_Quaternion& q) const { return {s + q.s, v + q.v}; }
    fk_Quaternion operator-(const fk_Quaternion& q) const { return {s - q.s, v - q.v}; }
    fk_Quaternion operator*(double d) const { return {s * d, v * d}; }
    double dot(const fk_Quaternion& q) const { return s * q.s + v.dot(q.v); }
    // v rotated by the normalised quaternion; the all-zero quaternion gives the zero vector.
    fk_Vector operator*(const fk_Vector& p) const;

    // |s difference| below 1e-12 and vector parts equal by the fk_Vector rule.
    bool operator==(const fk_Quaternion& q) const { return std::fabs(s - q.s) < 1e-12 && v == q.v; }
    bool operator!=(const fk_Quaternion& q) const { return !(*this == q); }
};

// Spherical interpolation on the stored values, no sign flip: t = 0 gives q1, t = 1 gives q2.
// Nearly parallel ends, or a zero end, give the linear blend. Returns a reference to a kit-owned
// value that the next call overwrites; copy at once.
const fk_Quaternion& fk_QuaternionSlerp(const fk_Quaternion& q1, const fk_Quaternion& q2, double t);

// Head, pitch and bank of the orientation that looks along direction with the given up vector
// (up need not be unit or exactly perpendicular). A zero direction gives (0, 0, 0).
fk_Angle fk_AngleOfAxes(const fk_Vector& direction, const fk_Vector& up);

// The rotation that setEuler(fk_AngleOfAxes(direction, up)) gives, up to rounding and with the
// same choice of sign, worked out from half-angle identities instead of trigonometric calls.
fk_Quaternion fk_QuaternionOfAxes(const fk_Vector& direction, const fk_Vector& up);
