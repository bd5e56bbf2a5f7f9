#include "tools/characters.h"

#include <cstdio>
#include <cstdlib>

PoseBuilder& PoseBuilder::turn(const std::string& object, double headDeg, double pitchDeg, double bankDeg) {
    int j = rig_.joint(object);
    if (j < 0) {
        // A misspelt part name is a mistake in the generator itself: stop loudly.
        std::fprintf(stderr, "quorvane_datagen: no part named %s\n", object.c_str());
        std::abort();
    }
    pose_.angles[static_cast<size_t>(j)] = Euler{degrees(headDeg), degrees(pitchDeg), degrees(bankDeg)};
    return *this;
}

PoseBuilder& PoseBuilder::base(double headDeg, double pitchDeg, double bankDeg) {
    pose_.angles[0] = Euler{degrees(headDeg), degrees(pitchDeg), degrees(bankDeg)};
    return *this;
}
