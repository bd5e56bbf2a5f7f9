#pragma once

#include <cstdint>

// Deterministic pseudo-random numbers (splitmix64): the same seed gives the same sequence on
// every machine, so the data set is the same byte for byte on every build.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}

    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    // Uniform in [lo, hi).
    double range(double lo, double hi) { return lo + (hi - lo) * unit(); }

private:
    uint64_t state_;
};

// Smooth value noise in [0, 1] over a periodic lattice of the given cell count, for textures
// that tile.
double tileNoise(double x, double y, int cells, uint64_t seed);
