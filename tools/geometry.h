#pragma once

#include <cmath>

// Small vector and rotation values of the generator, independent of the kit: the data set is
// made without the game's own code, whose readers then check it.
struct Vec3 {
    double x = 0, y = 0, z = 0;
};

inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline double dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline double length(Vec3 a) { return std::sqrt(dot(a, a)); }
inline Vec3 normalized(Vec3 a) {
    double l = length(a);
    return l > 1e-12 ? a * (1.0 / l) : a;
}

// Rotation quaternion, scalar part s first.
struct Quat {
    double s = 1, x = 0, y = 0, z = 0;
};

// Hamilton product a b.
inline Quat operator*(Quat a, Quat b) {
    return {a.s * b.s - a.x * b.x - a.y * b.y - a.z * b.z, a.s * b.x + a.x * b.s + a.y * b.z - a.z * b.y,
            a.s * b.y - a.x * b.z + a.y * b.s + a.z * b.x, a.s * b.z + a.x * b.y - a.y * b.x + a.z * b.s};
}

// Rotation by angle (radians) about a unit axis: (cos(a/2); axis sin(a/2)).
inline Quat axisRotation(Vec3 axis, double angle) {
    double h = std::sin(angle * 0.5);
    return {std::cos(angle * 0.5), axis.x * h, axis.y * h, axis.z * h};
}

// Joint angles as motion files write them (radians): head turns about y, pitch about x, bank
// about z; the rotation is R_Y(-head) R_X(pitch) R_Z(-bank).
struct Euler {
    double head = 0, pitch = 0, bank = 0;
};

inline Quat eulerRotation(Euler e) {
    return axisRotation({0, 1, 0}, -e.head) * axisRotation({1, 0, 0}, e.pitch) * axisRotation({0, 0, 1}, -e.bank);
}

// Rotates v by the unit quaternion q (q v q*).
inline Vec3 rotate(Quat q, Vec3 v) {
    Quat p{0, v.x, v.y, v.z};
    Quat c{q.s, -q.x, -q.y, -q.z};
    Quat r = q * p * c;
    return {r.x, r.y, r.z};
}

constexpr double kPi = 3.141592653589793;
inline double degrees(double d) { return d * kPi / 180.0; }
