#pragma once

#include <vector>

#include "kit/math/quaternion.h"
#include "kit/math/vector.h"

class fk_Model;

// How the segment that ends at a key blends, stored per key as a plain int. Any other value
// blends to zero (rotation (0; 0, 0, 0), vectors (0, 0, 0)), which the kit's setters refuse
// for rotation and scale.
namespace InterpolationType {
constexpr int Linear = 0;    // straight blend; spherical for rotations
constexpr int Sine = 1;      // vectors ease in and out; rotations as Linear
constexpr int EaseIn = 2;    // blend parameter t^3
constexpr int EaseOut = 3;   // blend parameter 1 - (1 - t)^3
constexpr int Hold = 4;      // the end key from the segment's second frame on
constexpr int Hide = 5;      // as Hold, and the joint's mesh is hidden
}   // namespace InterpolationType

// The keyframes of one joint in one motion, and the posing of that joint's model at a frame.
// Five parallel sequences, one entry per key, always of equal length. Keys are stored as given:
// frame counts and types are not validated. A track is a value; copying copies every key.
//
// Key k is reached after frames[k] frames: key 0 from the joint's pose at the moment the track
// is evaluated, every later key from the key before it.
class MotionTrack {
public:
    std::vector<fk_Quaternion> rotations;   // orientation away from the unturned joint
    std::vector<int> frames;                // frames the segment ending at this key takes
    std::vector<int> types;                 // InterpolationType of that segment
    std::vector<fk_Vector> positions;       // in the joint's stored frame (its parent's)
    std::vector<fk_Vector> scales;          // per-axis factors, (1, 1, 1) by default

    int keyCount() const { return static_cast<int>(frames.size()); }

    // Removes every key.
    void clear();
    // Index -1 appends; 0 .. keyCount() - 1 inserts before that key; any other index leaves the
    // track unchanged.
    void insertKey(const fk_Quaternion& rotation, const fk_Vector& position, const fk_Vector& scale, int frameCount,
                   int type, int index);
    void insertKeyUnitScale(const fk_Quaternion& rotation, const fk_Vector& position, int frameCount, int type,
                            int index);

    // n = -1 (or n at or above the key count): the frames of all keys; n from 0: keys 0 to n
    // inclusive; n below -1: 0. Summed in 64 bits and clamped to the range of int, so huge
    // frame counts never wrap.
    int totalFrames(int n) const;

    // The key whose segment holds the frame and the frame's offset into it (0 .. frames[key]
    // - 1). False, writing nothing, for a negative frame, a frame at or past the total, or a
    // total of 0. A key of 0 frames is never current.
    bool findKey(int frame, int& key, int& offset) const;

    // Poses the model at the frame: direction, up vector, position and scale. Answers 1 when
    // posed, -1 when posed and the current key is a Hide key (the caller hides the mesh), 0 when
    // the frame lies outside the track (the model is not touched). During key 0 rotation and
    // position blend linearly from the model's pose of this moment, whatever the key's type;
    // the scale blends one frame behind rotation and position.
    int applyFrame(int frame, fk_Model* model) const;

    // Blends of a toward b at t by the type; equal ends give a.
    static fk_Vector interpolateVector(const fk_Vector& a, const fk_Vector& b, double t, int type);
    static fk_Quaternion interpolateRotation(const fk_Quaternion& a, const fk_Quaternion& b, double t, int type);
};
