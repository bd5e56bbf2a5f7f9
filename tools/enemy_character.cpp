#include <cmath>

#include "tools/characters.h"
#include "tools/random.h"

// The enemy "DadIzid": a massive rock creature filling its 120-unit body box, boulder body on
// stubby legs, long rock arms with fists, a head with glowing eyes set under a brow and glowing
// crystals on its back. Faces +z with y up; its right side is -x. Each arm turns about a
// shoulder inside the body and carries a shoulder rock round that pivot, so that however far the
// arm swings, its rock stays sunk in the body.

namespace {

enum EnemyMaterial { Rock, Eyes, Crystal, DarkRock };

struct Part {
    const char* name;
    const char* parent;
    Vec3 pivot;
};

const Part kParts[] = {
    {"body", nullptr, {0, 30, 0}},
    {"head", "body", {0, 86, 8}},
    {"eyes", "head", {0, 86, 8}},
    {"crystals", "body", {0, 70, -20}},
    {"upperarm_R", "body", {-26, 84, 0}},
    {"forearm_R", "upperarm_R", {-47, 52, 3}},
    {"fist_R", "forearm_R", {-48, 27, 8}},
    {"upperarm_L", "body", {26, 84, 0}},
    {"forearm_L", "upperarm_L", {47, 52, 3}},
    {"fist_L", "forearm_L", {48, 27, 8}},
    {"leg_R", "body", {-20, 28, 0}},
    {"leg_L", "body", {20, 28, 0}},
};

// Arms hanging a little apart, fists near the ground: standing.
PoseBuilder standing(const Rig& rig) {
    PoseBuilder p(rig);
    p.turn("upperarm_R", 0, -8, 8).turn("upperarm_L", 0, -8, -8);
    p.turn("forearm_R", 0, -12, 0).turn("forearm_L", 0, -12, 0);
    return p;
}

void addMotions(Rig& rig) {
    const Rig& r = rig;
    // Standing: slow heavy breathing.
    {
        RigMotion m{"dadizid_neutralpose.fkm", FkmVersion::V03, {}};
        PoseBuilder breathe = standing(r);
        breathe.turn("body", 0, 3, 0)
            .turn("head", 0, -4, 0)
            .turn("upperarm_R", 0, -10, 12)
            .turn("upperarm_L", 0, -10, -12);
        breathe.shift({0, -1.0, 0});
        m.keys = {rigKey(standing(r).pose(), 10), rigKey(breathe.pose(), 40, 1), rigKey(standing(r).pose(), 40, 1)};
        rig.motions.push_back(m);
    }
    // Waiting high above the floor before the dive: arms raised over the head, shaking.
    {
        RigMotion m{"dadizid_jojo01.fkm", FkmVersion::V02, {}};
        PoseBuilder a(r), b(r);
        for (PoseBuilder* p : {&a, &b}) {
            double k = p == &a ? 1.0 : -1.0;
            p->turn("body", 3 * k, -10, 2 * k).turn("head", -4 * k, -12, 0);
            p->turn("upperarm_R", 0, -150 - 6 * k, 12).turn("forearm_R", 0, -35, 0).turn("fist_R", 0, -20, 0);
            p->turn("upperarm_L", 0, -150 + 6 * k, -12).turn("forearm_L", 0, -35, 0).turn("fist_L", 0, -20, 0);
            p->turn("leg_R", 0, 10, 6).turn("leg_L", 0, 10, -6);
        }
        m.keys = {rigKey(a.pose(), 8), rigKey(b.pose(), 10, 1), rigKey(a.pose(), 10, 1)};
        rig.motions.push_back(m);
    }
    // Diving: pitched forward, plunging fists first toward the floor (loops in the fall). The
    // fists pump in turn, the body rocks from side to side and the legs kick, so that every
    // frame of the fall moves.
    {
        RigMotion m{"dadizid_jojo01_roop.fkm", FkmVersion::V031, {}};
        PoseBuilder a(r), b(r);
        for (PoseBuilder* p : {&a, &b}) {
            double k = p == &a ? 1.0 : -1.0;
            p->turn("body", 6 * k, 24, 7 * k).turn("head", -5 * k, -28, 0);
            p->turn("upperarm_R", 0, -55 - 28 * k, -12 + 6 * k).turn("forearm_R", 0, -15 - 15 * k, 0);
            p->turn("upperarm_L", 0, -55 + 28 * k, 12 + 6 * k).turn("forearm_L", 0, -15 + 15 * k, 0);
            p->turn("fist_R", 0, -10 * k, 0).turn("fist_L", 0, 10 * k, 0);
            p->turn("leg_R", 0, -25 + 18 * k, 6).turn("leg_L", 0, -25 - 18 * k, -6);
            p->scale({1.0 - 0.02 * k, 1.0 + 0.04 * k, 1.0 - 0.02 * k});
        }
        m.keys = {rigKey(a.pose(), 4), rigKey(b.pose(), 7, 1), rigKey(a.pose(), 7, 1)};
        rig.motions.push_back(m);
    }
    // After a landing: the slam pose, then rising back to standing (runs once).
    {
        RigMotion m{"dadizid_jojo01_back.fkm", FkmVersion::V03, {}};
        PoseBuilder slam(r);
        slam.turn("body", 0, 28, 0).turn("head", 0, -20, 0);
        slam.turn("upperarm_R", 0, -30, 35).turn("forearm_R", 0, -10, 0);
        slam.turn("upperarm_L", 0, -30, -35).turn("forearm_L", 0, -10, 0);
        slam.turn("leg_R", 0, -20, 12).turn("leg_L", 0, -20, -12);
        slam.shift({0, -6, 0});
        PoseBuilder rise = standing(r);
        rise.turn("body", 0, 10, 0).turn("head", 0, -6, 0);
        m.keys = {rigKey(slam.pose(), 4), rigKey(slam.pose(), 10, 4), rigKey(rise.pose(), 14, 1),
                  rigKey(standing(r).pose(), 10, 1)};
        rig.motions.push_back(m);
    }
}

}   // namespace

Rig buildEnemyRig() {
    Rig rig;
    MqoMaterial rock;
    rock.name = "dadizid_rock";
    rock.texture = "dadizid_rock.png";
    MqoMaterial eyes;
    eyes.name = "glowing_eyes";
    eyes.r = 1.0;
    eyes.g = 0.85;
    eyes.b = 0.2;
    // Glowing, yet lit enough that the light rounds them.
    eyes.ambient = 0.25;
    eyes.emissive = 0.35;
    eyes.specular = 0.6;
    eyes.power = 30.0;
    MqoMaterial crystal;
    crystal.name = "crystal";
    crystal.r = 0.3;
    crystal.g = 0.9;
    crystal.b = 1.0;
    crystal.emissive = 0.7;
    crystal.specular = 0.8;
    crystal.power = 80.0;
    MqoMaterial dark;
    dark.name = "dark_rock";
    dark.r = 0.3;
    dark.g = 0.27;
    dark.b = 0.25;
    rig.model.materials = {rock, eyes, crystal, dark};

    rig.joints.push_back(RigJoint{0, {0, 0, 0}});
    for (const Part& p : kParts) {
        MeshObject o;
        o.name = p.name;
        o.smooth = true;
        rig.model.objects.push_back(o);
        rig.joints.push_back(RigJoint{p.parent ? rig.joint(p.parent) : 0, p.pivot});
    }

    rig.object("body").addBlob({0, 62, -2}, {37, 36, 33}, 14, 9, 0.10, 1, Rock);
    MeshObject& head = rig.object("head");
    head.addBlob({0, 98, 14}, {18, 14, 16}, 10, 7, 0.08, 2, Rock);
    // A brow ridge over the eyes, so that they sit in the face instead of on it.
    head.addBlob({0, 104.5, 23}, {15, 3.5, 7}, 10, 5, 0.12, 3, Rock);
    // Two glowing eyes, rounded and sunk into the face's front (+z) under the brow: only their
    // fronts show, and in side view they stay under the brow.
    MeshObject& e = rig.object("eyes");
    for (double side : {-1.0, 1.0}) e.addBlob({7 * side, 99.5, 27.3}, {3.8, 2.6, 2.8}, 8, 5, 0.0, 4, Eyes);
    MeshObject& c = rig.object("crystals");
    c.smooth = false;
    c.addFrustum({-14, 82, -26}, 5, 5, {-18, 108, -30}, 0.5, 0.5, Crystal);
    c.addFrustum({4, 86, -28}, 6, 6, {6, 118, -34}, 0.5, 0.5, Crystal);
    c.addFrustum({20, 78, -24}, 4, 4, {26, 100, -28}, 0.5, 0.5, Crystal);
    for (double side : {-1.0, 1.0}) {
        const char* upper = side < 0 ? "upperarm_R" : "upperarm_L";
        const char* fore = side < 0 ? "forearm_R" : "forearm_L";
        const char* fist = side < 0 ? "fist_R" : "fist_L";
        const char* leg = side < 0 ? "leg_R" : "leg_L";
        unsigned seed = side < 0 ? 10 : 20;
        MeshObject& arm = rig.object(upper);
        arm.addBlob({26 * side, 84, 0}, {16, 15, 16}, 9, 6, 0.12, seed + 5, Rock);
        arm.addBlob({46 * side, 66, 0}, {13, 22, 13}, 9, 6, 0.12, seed + 1, Rock);
        rig.object(fore).addBlob({48 * side, 38, 5}, {12, 18, 12}, 9, 6, 0.12, seed + 2, Rock);
        rig.object(fist).addBlob({48 * side, 14, 9}, {13.5, 12, 14}, 9, 6, 0.14, seed + 3, Rock);
        rig.object(leg).addBlob({20 * side, 15, 0}, {14, 15, 15}, 9, 6, 0.10, seed + 4, Rock);
    }
    addMotions(rig);
    return rig;
}

TextureSet enemyTextures() {
    TextureSet t;
    // Weathered rock: two octaves of tiling noise in warm greys, with dark cracks.
    Picture p(128, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            double n = 0.6 * tileNoise(x / 16.0, y / 16.0, 8, 31) + 0.4 * tileNoise(x / 5.0, y / 5.0, 26, 32);
            double crack = std::fabs(tileNoise(x / 24.0, y / 24.0, 6, 33) - 0.5);
            double v = 70 + 90 * n;
            if (crack < 0.03) v *= 0.45;
            p.set(x, y, rgba(static_cast<int>(v * 1.05), static_cast<int>(v * 0.95), static_cast<int>(v * 0.85)));
        }
    t["dadizid_rock.png"] = p;
    return t;
}
