#pragma once

#include <cmath>

// Three doubles: positions, directions, steps and scales.
class fk_Vector {
public:
    double x = 0.0, y = 0.0, z = 0.0;

    constexpr fk_Vector() = default;
    constexpr fk_Vector(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}

    void init() { x = y = z = 0.0; }
    void set(double x_, double y_, double z_) {
        x = x_;
        y = y_;
        z = z_;
    }

    fk_Vector operator+(const fk_Vector& b) const { return {x + b.x, y + b.y, z + b.z}; }
    fk_Vector operator-(const fk_Vector& b) const { return {x - b.x, y - b.y, z - b.z}; }
    // Negation. Returns a reference to storage that the next call overwrites; copy at once.
    const fk_Vector& operator-() const;
    fk_Vector operator*(double d) const { return {x * d, y * d, z * d}; }
    fk_Vector operator/(double d) const { return {x / d, y / d, z / d}; }
    fk_Vector& operator+=(const fk_Vector& b) {
        x += b.x;
        y += b.y;
        z += b.z;
        return *this;
    }
    fk_Vector& operator-=(const fk_Vector& b) {
        x -= b.x;
        y -= b.y;
        z -= b.z;
        return *this;
    }
    fk_Vector& operator*=(double d) {
        x *= d;
        y *= d;
        z *= d;
        return *this;
    }
    fk_Vector& operator/=(double d) {
        x /= d;
        y /= d;
        z /= d;
        return *this;
    }

    // Equal when the squared distance is below 1e-12.
    bool operator==(const fk_Vector& b) const { return (*this - b).lengthSquared() < 1e-12; }
    bool operator!=(const fk_Vector& b) const { return !(*this == b); }

    double dot(const fk_Vector& b) const { return x * b.x + y * b.y + z * b.z; }
    // Right-handed: this x b.
    fk_Vector cross(const fk_Vector& b) const { return {y * b.z - z * b.y, z * b.x - x * b.z, x * b.y - y * b.x}; }
    double length() const { return std::sqrt(lengthSquared()); }
    double lengthSquared() const { return x * x + y * y + z * z; }
    // Scales to unit length and answers true; a vector of squared length below 1e-12 stays
    // unchanged and answers false.
    bool normalize() {
        const double squared = lengthSquared();
        if (squared < 1e-12) return false;
        const double length = std::sqrt(squared);
        x /= length;
        y /= length;
        z /= length;
        return true;
    }
    // Squared length below 1e-12.
    bool isZero() const { return lengthSquared() < 1e-12; }
};

inline fk_Vector operator*(double d, const fk_Vector& v) { return v * d; }
