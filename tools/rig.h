#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tools/geometry.h"
#include "tools/mqo_writer.h"

// An articulated character as the generator designs it: the model (one object per joint),
// joints with parents and pivots, and motions. Joint 0 is the base joint; joint k >= 1 is
// object k - 1 of the model, so the joint file and the motion files number joints the way the
// game's loader numbers the model's objects.
struct RigJoint {
    int parent = 0;   // joint number of the parent; the base joint's own entry is unused
    Vec3 pivot;       // model coordinates
};

// A pose: one rotation per joint relative to its parent, the base joint's shift from its
// pivot and its scale (scale is written only by version 0.31 files).
struct RigPose {
    std::vector<Euler> angles;
    Vec3 baseShift;
    Vec3 baseScale{1, 1, 1};
};

struct RigKey {
    RigPose pose;
    int frames = 1;
    int type = 0;   // interpolation type of the segment that ends at this key
};

inline RigKey rigKey(RigPose pose, int frames, int type = 0) { return RigKey{std::move(pose), frames, type}; }

enum class FkmVersion { V02, V03, V031 };

struct RigMotion {
    std::string fileName;   // e.g. "vevodi_walk_front.fkm"
    FkmVersion version = FkmVersion::V03;
    std::vector<RigKey> keys;
};

struct Rig {
    MqoModel model;
    std::vector<RigJoint> joints;   // joints.size() == model.objects.size() + 1
    std::vector<RigMotion> motions;

    int jointCount() const { return static_cast<int>(joints.size()); }
    // Joint number of the object with that name, or -1.
    int joint(const std::string& objectName) const;
    // The object of a joint the rig is known to have.
    MeshObject& object(const std::string& objectName) {
        return model.objects[static_cast<size_t>(joint(objectName) - 1)];
    }
    // A pose with every joint unturned.
    RigPose restPose() const;
    // Position a key writes for the joint: its offset from its parent's pivot (the base joint:
    // its pivot plus the pose's shift), which keeps the skeleton together while it turns.
    Vec3 keyPosition(int joint, const RigPose& pose) const;
};

// The joint file text: header, parent table (child,parent for every joint k >= 1) and the
// pivots of joints 0 .. n-1.
std::string fkcText(const Rig& rig);

// The motion file text in the motion's version: parent block with joint 0's keys, child
// section with one block per object in model order.
std::string fkmText(const Rig& rig, const RigMotion& motion);
