/*
 * Writes a Rig as joint-file and motion-file text. Every number goes through one fixed six-decimal
 * formatter, so output is byte-identical across runs. The motion text lists each joint's line for
 * every key, and keyLine picks the rotation form and extra fields from the file version.
 */
#include "tools/rig.h"

#include <cstdio>

namespace {

// A tiny negative value such as -0.0000001 would print as "-0.000000"; it is rewritten so it
// matches zero.
std::string number(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6f", v);
    std::string s = buf;
    if (s == "-0.000000") s = "0.000000";
    return s;
}

std::string keyLine(const Rig& rig, int joint, const RigKey& key, FkmVersion version) {
    Vec3 p = rig.keyPosition(joint, key.pose);
    const Euler& e = key.pose.angles[static_cast<size_t>(joint)];
    std::string s;
    // Version 0.2 stores the turn as a quaternion (s,x,y,z); the later versions store the Euler
    // angles head, pitch, bank.
    if (version == FkmVersion::V02) {
        Quat q = eulerRotation(e);
        s = number(q.s) + "," + number(q.x) + "," + number(q.y) + "," + number(q.z) + ",";
    } else {
        s = number(e.head) + "," + number(e.pitch) + "," + number(e.bank) + ",";
    }
    s += number(p.x) + "," + number(p.y) + "," + number(p.z) + "," + std::to_string(key.frames) + "," +
         std::to_string(key.type);
    // Only 0.31 files carry a scale, and only on the base joint's lines.
    if (version == FkmVersion::V031 && joint == 0) {
        const Vec3& sc = key.pose.baseScale;
        s += "," + number(sc.x) + "," + number(sc.y) + "," + number(sc.z);
    }
    return s;
}

}   // namespace

int Rig::joint(const std::string& objectName) const {
    for (size_t i = 0; i < model.objects.size(); ++i)
        if (model.objects[i].name == objectName) return static_cast<int>(i) + 1;
    return -1;
}

RigPose Rig::restPose() const {
    RigPose p;
    p.angles.assign(joints.size(), Euler{});
    return p;
}

Vec3 Rig::keyPosition(int j, const RigPose& pose) const {
    const RigJoint& joint = joints[static_cast<size_t>(j)];
    // Only the base joint's position depends on the pose; every other joint writes a fixed offset
    // from its parent's pivot.
    if (j == 0) return joint.pivot + pose.baseShift;
    return joint.pivot - joints[static_cast<size_t>(joint.parent)].pivot;
}

std::string fkcText(const Rig& rig) {
    std::string s = "FKC_HEADER_0.2\n";
    s += "[ENUM PARENT TABLE BEGIN]\n";
    // Starts at 1 because the base joint has no parent entry.
    for (int k = 1; k < rig.jointCount(); ++k)
        s += std::to_string(k) + "," + std::to_string(rig.joints[static_cast<size_t>(k)].parent) + "\n";
    s += "[ENUM PARENT TABLE END]\n";
    s += "[ENUM JOINT POSITION BEGIN]\n";
    for (const RigJoint& j : rig.joints)
        s += number(j.pivot.x) + "," + number(j.pivot.y) + "," + number(j.pivot.z) + "\n";
    s += "[ENUM JOINT POSITION END]\n";
    return s;
}

std::string fkmText(const Rig& rig, const RigMotion& motion) {
    std::string s;
    switch (motion.version) {
    case FkmVersion::V02: s = "FKM_HEADER_0.2\n"; break;
    case FkmVersion::V03: s = "FKM_HEADER_0.3\n"; break;
    case FkmVersion::V031: s = "FKM_HEADER_0.31\n"; break;
    }
    s += "[PARENT OBJECT KEYFRAME DATA BEGIN]\n";
    // Every joint block gets one line per key, so all blocks have the same number of lines.
    for (const RigKey& key : motion.keys) s += keyLine(rig, 0, key, motion.version) + "\n";
    s += "[PARENT OBJECT KEYFRAME DATA END]\n";
    s += "[CHILD OBJECT KEYFRAME DATA BEGIN]\n";
    for (int k = 1; k < rig.jointCount(); ++k) {
        // Joint k's block is named after object k - 1.
        const std::string& name = rig.model.objects[static_cast<size_t>(k) - 1].name;
        s += "[" + name + " BEGIN]\n";
        for (const RigKey& key : motion.keys) s += keyLine(rig, k, key, motion.version) + "\n";
        s += "[" + name + " END]\n";
    }
    s += "[CHILD OBJECT KEYFRAME DATA END]\n";
    return s;
}
