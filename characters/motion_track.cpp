#include "characters/motion_track.h"

#include <climits>
#include <cmath>
#include <cstdint>

#include "kit/scene/model.h"

namespace {

constexpr double kPi = 3.141592653589793;

// Where a rotation takes the kit's default direction (0, 0, -1) and up vector (0, 1, 0): the
// third column negated and the second column of the rotation matrix of the normalised
// quaternion, computed once for both (the kit's quaternion-times-vector normalises per call).
// Values far from unit length go through the kit's own rotation, which rescales them safely;
// the all-zero quaternion gives zero vectors, which the kit's setters refuse.
void turnedAxes(const fk_Quaternion& q, fk_Vector& direction, fk_Vector& up) {
    const double norm = q.norm();
    if (!(norm > 1e-100 && norm < 1e100)) {
        direction = q * fk_Vector(0.0, 0.0, -1.0);
        up = q * fk_Vector(0.0, 1.0, 0.0);
        return;
    }
    const double f = 2.0 / norm;
    const double w = q.s, x = q.v.x, y = q.v.y, z = q.v.z;
    direction.set(-f * (x * z + w * y), -f * (y * z - w * x), f * (x * x + y * y) - 1.0);
    up.set(f * (x * y - w * z), 1.0 - f * (x * x + z * z), f * (y * z + w * x));
}

int clampToInt(std::int64_t sum) {
    if (sum > INT_MAX) return INT_MAX;
    if (sum < INT_MIN) return INT_MIN;
    return static_cast<int>(sum);
}

}   // namespace

void MotionTrack::clear() {
    rotations.clear();
    frames.clear();
    types.clear();
    positions.clear();
    scales.clear();
}

void MotionTrack::insertKey(const fk_Quaternion& rotation, const fk_Vector& position, const fk_Vector& scale,
                            int frameCount, int type, int index) {
    if (index == -1) {
        rotations.push_back(rotation);
        frames.push_back(frameCount);
        types.push_back(type);
        positions.push_back(position);
        scales.push_back(scale);
        return;
    }
    if (index < 0 || index >= keyCount()) return;
    rotations.insert(rotations.begin() + index, rotation);
    frames.insert(frames.begin() + index, frameCount);
    types.insert(types.begin() + index, type);
    positions.insert(positions.begin() + index, position);
    scales.insert(scales.begin() + index, scale);
}

void MotionTrack::insertKeyUnitScale(const fk_Quaternion& rotation, const fk_Vector& position, int frameCount, int type,
                                     int index) {
    insertKey(rotation, position, fk_Vector(1.0, 1.0, 1.0), frameCount, type, index);
}

int MotionTrack::totalFrames(int n) const {
    if (n < -1) return 0;
    const int last = (n == -1 || n >= keyCount()) ? keyCount() - 1 : n;
    std::int64_t sum = 0;
    for (int k = 0; k <= last; ++k) sum += frames[k];
    return clampToInt(sum);
}

bool MotionTrack::findKey(int frame, int& key, int& offset) const {
    if (frame < 0) return false;
    // The first key whose running sum exceeds the frame; the sum before it does not, which
    // keeps the offset within 0 .. frames[key] - 1. The total must exceed the frame too: frame
    // counts are not validated, so a later negative count can pull it back below.
    const int count = keyCount();
    std::int64_t before = 0;
    int k = 0;
    for (; k < count; ++k) {
        const std::int64_t after = before + frames[k];
        if (after > frame) break;
        before = after;
    }
    if (k == count) return false;   // the total never exceeds the frame (a total of 0 included)
    std::int64_t total = before;
    for (int rest = k; rest < count; ++rest) total += frames[rest];
    if (frame >= total) return false;
    key = k;
    offset = static_cast<int>(frame - before);
    return true;
}

int MotionTrack::applyFrame(int frame, fk_Model* model) const {
    int k = 0, o = 0;
    if (model == nullptr || !findKey(frame, k, o)) return 0;

    // findKey guarantees 0 <= o < frames[k], so the frame count is positive here.
    const double span = static_cast<double>(frames[k]);
    const double reach = (o + 1.0) / span;   // rotation and position
    const double lag = o / span;             // scale, one frame behind

    fk_Quaternion rotation;
    fk_Vector position, scale;
    if (k == 0) {
        // setEuler(getAngle()) of the model's pose, without the trigonometric round trip.
        const fk_Quaternion start = fk_QuaternionOfAxes(model->getDirection(), model->getUpVector());
        const fk_Vector startScale(model->getScale(0), model->getScale(1), model->getScale(2));
        rotation = interpolateRotation(start, rotations[0], reach, InterpolationType::Linear);
        position = interpolateVector(model->getPosition(), positions[0], reach, InterpolationType::Linear);
        scale = interpolateVector(startScale, scales[0], lag, types[0]);
    } else if (o == 0) {
        rotation = rotations[k - 1];
        position = positions[k - 1];
        scale = scales[k - 1];
    } else {
        rotation = interpolateRotation(rotations[k - 1], rotations[k], reach, types[k]);
        position = interpolateVector(positions[k - 1], positions[k], reach, types[k]);
        scale = interpolateVector(scales[k - 1], scales[k], lag, types[k]);
    }

    // The kit refuses zero vectors and factors, so a zero rotation or scale keeps the old one.
    fk_Vector direction, up;
    turnedAxes(rotation, direction, up);
    model->glVecUpvec(direction, up);
    model->glPlaceAt(position);
    model->setScale(scale.x, scale.y, scale.z);

    return types[k] == InterpolationType::Hide ? -1 : 1;
}

fk_Vector MotionTrack::interpolateVector(const fk_Vector& a, const fk_Vector& b, double t, int type) {
    if (a == b) return a;
    switch (type) {
    case InterpolationType::Linear: return a * (1.0 - t) + b * t;
    case InterpolationType::Sine: {
        const double c = std::cos(t * kPi * 0.5);
        const double s = std::sin(t * kPi * 0.5);
        return a * (c * c) + b * (s * s);
    }
    case InterpolationType::EaseIn: {
        const double w = t * t * t;
        return a * (1.0 - w) + b * w;
    }
    case InterpolationType::EaseOut: {
        const double u = 1.0 - t;
        const double w = u * u * u;
        return a * w + b * (1.0 - w);
    }
    case InterpolationType::Hold:
    case InterpolationType::Hide: return b;
    default: return fk_Vector();
    }
}

fk_Quaternion MotionTrack::interpolateRotation(const fk_Quaternion& a, const fk_Quaternion& b, double t, int type) {
    if (a == b) return a;
    double param = t;
    switch (type) {
    case InterpolationType::Linear:
    case InterpolationType::Sine: break;
    case InterpolationType::EaseIn: param = t * t * t; break;
    case InterpolationType::EaseOut: {
        const double u = 1.0 - t;
        param = 1.0 - u * u * u;
        break;
    }
    case InterpolationType::Hold:
    case InterpolationType::Hide: return b;
    default: return fk_Quaternion();
    }
    // The kit's slerp answers a reference that its next call overwrites: copy at once.
    const fk_Quaternion result = fk_QuaternionSlerp(a, b, param);
    return result;
}
