#include <cmath>

#include "tools/characters.h"
#include "tools/random.h"

// The player's swordsman "vevodi". Faces +z with y up; his right side, the sword arm, is -x.
// Every part is its own object so that each turns about its own joint.

namespace {

enum PlayerMaterial { Face, Tunic, Blade, Leather, Trousers, Steel, Gold, Skin };

struct Part {
    const char* name;
    const char* parent;   // nullptr: the base joint
    Vec3 pivot;
};

// Object order fixes the joint numbers of the joint file and of every motion file.
const Part kParts[] = {
    {"hips", nullptr, {0, 21, 0}},
    {"belt", "hips", {0, 21, 0}},
    {"torso", "hips", {0, 24, 0}},
    {"head", "torso", {0, 35.5, 0}},
    {"upperarm_R", "torso", {-7, 33.5, 0}},
    {"pauldron_R", "upperarm_R", {-7, 33.5, 0}},
    {"lowerarm_R", "upperarm_R", {-7, 27.5, 0}},
    {"hand_R", "lowerarm_R", {-7, 21.8, 0}},
    {"hilt", "hand_R", {-7, 20.3, 0.2}},
    {"blade", "hilt", {-7, 20.3, 2.6}},
    {"upperarm_L", "torso", {7, 33.5, 0}},
    {"pauldron_L", "upperarm_L", {7, 33.5, 0}},
    {"lowerarm_L", "upperarm_L", {7, 27.5, 0}},
    {"hand_L", "lowerarm_L", {7, 21.8, 0}},
    {"upperleg_R", "hips", {-2.5, 19.5, 0}},
    {"lowerleg_R", "upperleg_R", {-2.5, 11, 0}},
    {"foot_R", "lowerleg_R", {-2.5, 2.2, 0}},
    {"upperleg_L", "hips", {2.5, 19.5, 0}},
    {"lowerleg_L", "upperleg_L", {2.5, 11, 0}},
    {"foot_L", "lowerleg_L", {2.5, 2.2, 0}},
};

void buildArm(Rig& rig, double side, const char* upper, const char* pauldron, const char* lower, const char* hand) {
    double x = 7 * side;
    rig.object(upper).addFrustum({x, 27.5, 0}, 1.4, 1.4, {x, 33.5, 0}, 1.7, 1.7, Tunic);
    rig.object(pauldron).addBox({x - 2.15, 32.3, -2.3}, {x + 2.15, 35.3, 2.3}, Steel);
    rig.object(lower).addFrustum({x, 21.8, 0}, 1.15, 1.15, {x, 27.5, 0}, 1.35, 1.35, Skin);
    rig.object(hand).addBox({x - 1.4, 19.0, -1.4}, {x + 1.4, 21.9, 1.6}, Leather);
}

void buildLeg(Rig& rig, double side, const char* upper, const char* lower, const char* foot) {
    double x = 2.5 * side;
    rig.object(upper).addFrustum({x, 11, 0}, 1.8, 1.9, {x, 19.5, 0}, 2.2, 2.3, Trousers);
    rig.object(lower).addFrustum({x, 2.2, 0}, 1.7, 1.8, {x, 11, 0}, 1.9, 2.0, Leather);
    rig.object(foot).addBox({x - 1.5, 0, -2.2}, {x + 1.5, 2.3, 4.4}, Leather);
}

// --- motions ---

// The ready stance: sword raised forward in the right hand, feet a little apart.
PoseBuilder ready(const Rig& rig) {
    PoseBuilder p(rig);
    p.turn("upperarm_R", 0, -5, 8).turn("lowerarm_R", 0, -70, 0).turn("hand_R", 0, 25, 0);
    p.turn("upperarm_L", 0, 0, -10).turn("lowerarm_L", 0, -20, 0);
    p.turn("upperleg_R", 0, -8, 3).turn("lowerleg_R", 0, 6, 0).turn("upperleg_L", 0, 6, -3).turn("lowerleg_L", 0, 8, 0);
    return p;
}

// Walking: a stride has four poses, each leg in turn reaching forward (contact, the body at its
// lowest) and then carrying the body over it while the other leg passes with its knee bent (the
// body at its highest). side +1: the right leg leads; -1: the left. The free left arm swings
// against the left leg, the sword arm a little against the right, the shoulders twist against
// the hips.
RigPose contact(const Rig& rig, double side, double lean) {
    PoseBuilder p = ready(rig);
    const double s = side;
    p.turn("hips", -5 * s, 0, 0).turn("torso", 9 * s, lean, 0).turn("head", -5 * s, -lean * 0.5, 0);
    const char* front = s > 0 ? "upperleg_R" : "upperleg_L";
    const char* back = s > 0 ? "upperleg_L" : "upperleg_R";
    p.turn(front, 0, -30, 2 * s).turn(back, 0, 24, -2 * s);
    p.turn(s > 0 ? "lowerleg_R" : "lowerleg_L", 0, 6, 0).turn(s > 0 ? "foot_R" : "foot_L", 0, -14, 0);
    p.turn(s > 0 ? "lowerleg_L" : "lowerleg_R", 0, 24, 0).turn(s > 0 ? "foot_L" : "foot_R", 0, 16, 0);
    p.turn("upperarm_L", 0, -40 * s, -10).turn("lowerarm_L", 0, -30 - 10 * s, 0);
    p.turn("upperarm_R", 0, -5 + 16 * s, 8);
    p.shift({0, -1.1, 0});
    return p.pose();
}

RigPose passing(const Rig& rig, double side, double lean) {
    PoseBuilder p = ready(rig);
    const double s = side;
    p.turn("torso", 0, lean, 0).turn("head", 0, -lean * 0.5, 0);
    // The leg that led carries the body, nearly straight; the other passes under it.
    p.turn(s > 0 ? "upperleg_R" : "upperleg_L", 0, 2, 2 * s).turn(s > 0 ? "lowerleg_R" : "lowerleg_L", 0, 6, 0);
    p.turn(s > 0 ? "upperleg_L" : "upperleg_R", 0, -16, -2 * s).turn(s > 0 ? "lowerleg_L" : "lowerleg_R", 0, 52, 0);
    p.turn(s > 0 ? "foot_L" : "foot_R", 0, 14, 0);
    p.turn("upperarm_L", 0, -8, -10).turn("lowerarm_L", 0, -30, 0);
    p.shift({0, 0.5, 0});
    return p.pose();
}

// Side step toward -x (to his right) for side > 0, toward +x for side < 0: legs apart with the
// body low, then together with the body high, leaning into the way he goes.
RigPose sideStep(const Rig& rig, double side, bool open) {
    PoseBuilder p = ready(rig);
    // A negative bank tips the top toward -x; the head stays nearly upright.
    p.base(0, 0, -6 * side);
    p.turn("torso", 0, 0, -5 * side).turn("head", 0, 0, 6 * side);
    // Positive bank swings a hanging leg toward -x, his right.
    if (open) {
        p.turn("upperleg_R", 0, -4, side > 0 ? 24 : 4).turn("upperleg_L", 0, 4, side > 0 ? -4 : -24);
        p.turn("lowerleg_R", 0, 8, 0).turn("lowerleg_L", 0, 8, 0);
        p.turn("foot_R", 0, 0, -12 * side).turn("foot_L", 0, 0, -12 * side);
        p.turn("upperarm_L", 0, -10, -14 - 16 * side);
        p.shift({0, -1.0, 0});
    } else {
        p.turn("upperleg_R", 0, -4, side > 0 ? 2 : 8).turn("upperleg_L", 0, 4, side > 0 ? -8 : -2);
        // The trailing foot comes off the floor as it closes up.
        p.turn("lowerleg_R", 0, side > 0 ? 10 : 34, 0).turn("lowerleg_L", 0, side > 0 ? 34 : 10, 0);
        p.turn("upperarm_L", 0, 6, -8);
        p.shift({0, 0.4, 0});
    }
    return p.pose();
}

// Knees pulled up and arms raised: the body of a jump.
PoseBuilder tuck(const Rig& rig, double amount) {
    PoseBuilder p(rig);
    p.turn("upperleg_R", 0, -55 * amount, 4).turn("lowerleg_R", 0, 80 * amount, 0);
    p.turn("upperleg_L", 0, -40 * amount, -4).turn("lowerleg_L", 0, 85 * amount, 0);
    p.turn("upperarm_R", 0, -110 * amount, 10).turn("lowerarm_R", 0, -30, 0).turn("hand_R", 0, 40, 0);
    p.turn("upperarm_L", 0, -140 * amount, -15).turn("lowerarm_L", 0, -20, 0);
    p.turn("torso", 0, 10 * amount, 0).turn("head", 0, -8 * amount, 0);
    return p;
}

void addMotions(Rig& rig) {
    const Rig& r = rig;
    // Standing: the ready stance, breathing.
    {
        RigMotion m{"vevodi_neutralpose.fkm", FkmVersion::V02, {}};
        RigPose rest = ready(r).pose();
        PoseBuilder breathe = ready(r);
        breathe.turn("torso", 0, 3, 0).turn("head", 0, -2, 0).turn("upperarm_L", 0, 4, -12);
        breathe.shift({0, -0.3, 0});
        m.keys = {rigKey(rest, 10), rigKey(breathe.pose(), 30, 1), rigKey(rest, 30, 1)};
        rig.motions.push_back(m);
    }
    // Walking forward and back: a stride cycle of four segments; backward runs the same poses
    // the other way round, leaning back.
    {
        RigMotion m{"vevodi_walk_front.fkm", FkmVersion::V03, {}};
        m.keys = {rigKey(contact(r, 1, 7), 4), rigKey(passing(r, 1, 7), 6, 1), rigKey(contact(r, -1, 7), 6, 1),
                  rigKey(passing(r, -1, 7), 6, 1), rigKey(contact(r, 1, 7), 6, 1)};
        rig.motions.push_back(m);
    }
    {
        RigMotion m{"vevodi_walk_back.fkm", FkmVersion::V03, {}};
        m.keys = {rigKey(contact(r, 1, -5), 4), rigKey(passing(r, -1, -5), 7, 1), rigKey(contact(r, -1, -5), 7, 1),
                  rigKey(passing(r, 1, -5), 7, 1), rigKey(contact(r, 1, -5), 7, 1)};
        rig.motions.push_back(m);
    }
    // Stepping to his right and to his left.
    {
        RigMotion m{"vevodi_walk_right.fkm", FkmVersion::V03, {}};
        m.keys = {rigKey(sideStep(r, 1, true), 4), rigKey(sideStep(r, 1, false), 9, 1),
                  rigKey(sideStep(r, 1, true), 9, 1)};
        rig.motions.push_back(m);
    }
    {
        RigMotion m{"vevodi_walk_left.fkm", FkmVersion::V03, {}};
        m.keys = {rigKey(sideStep(r, -1, true), 4), rigKey(sideStep(r, -1, false), 9, 1),
                  rigKey(sideStep(r, -1, true), 9, 1)};
        rig.motions.push_back(m);
    }
    // Jump: rising stretched upward with the sword raised overhead and the toes pointed (loops
    // while he rises), a full turn of the whole body at the top (runs once, short: the top of a
    // jump lasts about seven frames), falling with the legs reaching for the floor and the arms out.
    {
        RigMotion m{"vevodi_jump_rize.fkm", FkmVersion::V031, {}};
        PoseBuilder launch(r), reach(r);
        for (PoseBuilder* p : {&launch, &reach}) {
            const double k = p == &launch ? 0.0 : 1.0;
            p->turn("upperarm_R", 0, -160 - 8 * k, 10 + 4 * k).turn("lowerarm_R", 0, -20, 0).turn("hand_R", 0, 85, 0);
            p->turn("upperarm_L", 0, -165 - 8 * k, -16 - 6 * k).turn("lowerarm_L", 0, -10, 0);
            p->turn("torso", 0, -6 - 2 * k, 0).turn("head", 0, -14, 0);
            p->turn("upperleg_R", 0, 2, 3).turn("lowerleg_R", 0, 6 + 10 * k, 0).turn("foot_R", 0, 35, 0);
            p->turn("upperleg_L", 0, -6 - 4 * k, -3).turn("lowerleg_L", 0, 14 + 12 * k, 0).turn("foot_L", 0, 30, 0);
            p->scale({0.96, 1.06, 0.96});
        }
        m.keys = {rigKey(launch.pose(), 3), rigKey(reach.pose(), 12, 3)};
        rig.motions.push_back(m);
    }
    {
        RigMotion m{"vevodi_jump_spin.fkm", FkmVersion::V031, {}};
        // Quarter-turn steps of 120 degrees keep every segment well below half a turn.
        for (int i = 0; i <= 3; ++i) {
            PoseBuilder p = tuck(r, 1.0);
            p.base(120.0 * i, 0, 0);
            m.keys.push_back(rigKey(p.pose(), i == 0 ? 1 : 2));
        }
        rig.motions.push_back(m);
    }
    {
        RigMotion m{"vevodi_jump_fall.fkm", FkmVersion::V031, {}};
        PoseBuilder a(r), b(r);
        for (PoseBuilder* p : {&a, &b}) {
            bool second = p == &b;
            p->turn("upperarm_R", 0, -30, 55 + (second ? 8 : 0)).turn("lowerarm_R", 0, -40, 0).turn("hand_R", 0, 20, 0);
            p->turn("upperarm_L", 0, -20, -60 - (second ? 8 : 0)).turn("lowerarm_L", 0, -15, 0);
            p->turn("upperleg_R", 0, -20, 5).turn("lowerleg_R", 0, 25, 0);
            p->turn("upperleg_L", 0, 10, -5).turn("lowerleg_L", 0, 15, 0).turn("foot_L", 0, 20, 0);
            p->turn("head", 0, 12, 0);
        }
        m.keys = {rigKey(a.pose(), 4), rigKey(b.pose(), 10, 1), rigKey(a.pose(), 10, 1)};
        rig.motions.push_back(m);
    }
    // Attack: the sword arm winds up over the shoulder and swings forward and down toward +z.
    {
        RigMotion m{"vevodi_attack01.fkm", FkmVersion::V03, {}};
        PoseBuilder wind = ready(r), mid = ready(r), strike = ready(r), back = ready(r);
        wind.turn("upperarm_R", 0, 150, 15).turn("lowerarm_R", 0, -20, 0).turn("hand_R", 0, 70, 0);
        wind.turn("torso", 20, -6, 0).turn("head", -10, 0, 0).turn("upperarm_L", 0, -30, -25);
        mid.turn("upperarm_R", 0, 215, 10).turn("lowerarm_R", 0, -5, 0).turn("hand_R", 0, 90, 0);
        mid.turn("torso", 0, 4, 0);
        strike.turn("upperarm_R", 0, 290, 5).turn("lowerarm_R", 0, 0, 0).turn("hand_R", 0, 90, 0);
        strike.turn("torso", -15, 18, 0).turn("head", 10, -12, 0).turn("upperarm_L", 0, 35, -20);
        strike.turn("upperleg_R", 0, -35, 3).turn("lowerleg_R", 0, 30, 0).turn("upperleg_L", 0, 25, -3);
        strike.shift({0, -1.2, 1.5});
        // Back to the ready stance the long way round the front, written as a turn past 360
        // degrees so that the segment keeps turning forward.
        back.turn("upperarm_R", 0, 355, 8).turn("lowerarm_R", 0, -70, 0).turn("hand_R", 0, 25, 0);
        m.keys = {rigKey(wind.pose(), 4), rigKey(mid.pose(), 3), rigKey(strike.pose(), 3, 3),
                  rigKey(strike.pose(), 8, 4), rigKey(back.pose(), 6, 1)};
        rig.motions.push_back(m);
    }
    // Throw: overhand with the free left arm. The game lets the cube fly from above his head
    // (16 above the body's centre) in the very frame of the throw, so the hand is cocked behind
    // his head at once and whips forward over the shoulder at head height after the cube, then
    // follows through down in front of him while the right leg steps forward.
    {
        RigMotion m{"vevodi_throw.fkm", FkmVersion::V02, {}};
        PoseBuilder cock = ready(r), release = ready(r), follow = ready(r);
        cock.turn("upperarm_L", 0, -210, -8).turn("lowerarm_L", 0, -100, 0).turn("hand_L", 0, -20, 0);
        cock.turn("torso", -25, -8, 0).turn("head", 20, -6, 0).turn("hips", -8, 0, 0);
        cock.turn("upperleg_L", 0, 10, -4).turn("upperleg_R", 0, -4, 4);
        release.turn("upperarm_L", 0, -125, 8).turn("lowerarm_L", 0, -12, 0).turn("hand_L", 0, -10, 0);
        release.turn("torso", 15, 8, 0).turn("head", -10, 0, 0).turn("hips", 6, 0, 0);
        release.turn("upperleg_R", 0, -26, 3).turn("lowerleg_R", 0, 18, 0).turn("upperleg_L", 0, 14, -3);
        release.shift({0, -0.6, 1.0});
        follow.turn("upperarm_L", 0, -55, 18).turn("lowerarm_L", 0, -15, 0).turn("hand_L", 0, 20, 0);
        follow.turn("torso", 28, 16, 0).turn("head", -18, -10, 0).turn("hips", 10, 0, 0);
        follow.turn("upperleg_R", 0, -32, 3).turn("lowerleg_R", 0, 24, 0).turn("upperleg_L", 0, 18, -3);
        follow.turn("lowerleg_L", 0, 22, 0);
        follow.shift({0, -1.4, 1.6});
        m.keys = {rigKey(cock.pose(), 2), rigKey(release.pose(), 3, 3), rigKey(follow.pose(), 4, 3),
                  rigKey(follow.pose(), 4, 4), rigKey(ready(r).pose(), 8, 1)};
        rig.motions.push_back(m);
    }
    // Knock-back: the hit snaps the whole body back from the feet, head thrown back and arms
    // flung forward; he staggers back a step, then leans into it, crouching, and straightens up
    // into the ready stance. A knock-back plays it for 20 or 21 frames; at 22 frames it never
    // starts over within one.
    {
        RigMotion m{"vevodi_damage.fkm", FkmVersion::V02, {}};
        PoseBuilder snap(r), stagger(r), catchUp = ready(r);
        snap.base(0, -16, 0).shift({0, -0.5, -1.5});
        snap.turn("torso", 0, -14, 5).turn("head", 0, -30, 0);
        snap.turn("upperarm_R", 0, -70, 40).turn("lowerarm_R", 0, -35, 0).turn("hand_R", 0, 30, 0);
        snap.turn("upperarm_L", 0, -80, -45).turn("lowerarm_L", 0, -25, 0);
        snap.turn("upperleg_R", 0, -34, 4).turn("lowerleg_R", 0, 22, 0).turn("foot_R", 0, -15, 0);
        snap.turn("upperleg_L", 0, 4, -4).turn("lowerleg_L", 0, 10, 0);
        stagger.base(0, -8, 0).shift({0, -1.2, -3.0});
        stagger.turn("torso", 0, -6, 3).turn("head", 0, -12, 0);
        stagger.turn("upperarm_R", 0, -35, 30).turn("lowerarm_R", 0, -50, 0).turn("hand_R", 0, 25, 0);
        stagger.turn("upperarm_L", 0, -30, -35).turn("lowerarm_L", 0, -30, 0);
        stagger.turn("upperleg_R", 0, -12, 4).turn("lowerleg_R", 0, 14, 0);
        stagger.turn("upperleg_L", 0, 24, -4).turn("lowerleg_L", 0, 30, 0).turn("foot_L", 0, 14, 0);
        catchUp.base(0, 6, 0).shift({0, -2.2, -2.0});
        catchUp.turn("torso", 0, 12, 0).turn("head", 0, 4, 0);
        catchUp.turn("upperleg_R", 0, -30, 3).turn("lowerleg_R", 0, 40, 0).turn("upperleg_L", 0, -10, -3);
        catchUp.turn("lowerleg_L", 0, 36, 0).turn("upperarm_L", 0, -20, -20);
        m.keys = {rigKey(snap.pose(), 2), rigKey(stagger.pose(), 5, 3), rigKey(catchUp.pose(), 6, 1),
                  rigKey(ready(r).pose(), 9, 1)};
        rig.motions.push_back(m);
    }
}

}   // namespace

Rig buildPlayerRig() {
    Rig rig;
    auto material = [](const char* name, double r, double g, double b, const char* tex, double spc = 0.0,
                       double power = 5.0) {
        MqoMaterial m;
        m.name = name;
        m.r = r;
        m.g = g;
        m.b = b;
        m.specular = spc;
        m.power = power;
        m.texture = tex ? tex : "";
        return m;
    };
    rig.model.materials = {
        material("vevodi_face", 1, 1, 1, "vevodi_face.png"),
        material("vevodi_tunic", 1, 1, 1, "vevodi_cloth.png"),
        material("vevodi_blade", 1, 1, 1, "vevodi_blade.bmp", 0.8, 60.0),
        material("leather", 0.45, 0.28, 0.15, nullptr),
        material("trousers", 0.2, 0.2, 0.28, nullptr),
        material("steel", 0.72, 0.76, 0.82, nullptr, 0.8, 50.0),
        material("gold", 0.92, 0.72, 0.22, nullptr, 0.6, 30.0),
        material("skin", 0.94, 0.78, 0.63, nullptr),
    };
    rig.joints.push_back(RigJoint{0, {0, 0, 0}});
    for (const Part& p : kParts) {
        MeshObject o;
        o.name = p.name;
        rig.model.objects.push_back(o);
        RigJoint j;
        j.parent = p.parent ? rig.joint(p.parent) : 0;
        j.pivot = p.pivot;
        rig.joints.push_back(j);
    }

    rig.object("hips").addBox({-4.4, 18.5, -2.7}, {4.4, 24.2, 2.7}, Tunic);
    rig.object("belt").addBox({-4.6, 22.6, -2.9}, {4.6, 24.0, 2.9}, Leather);
    rig.object("torso").addFrustum({0, 24, 0}, 4.2, 2.6, {0, 35, 0}, 5.8, 3.1, Tunic);
    // The face picture is an atlas: face, back of the head, side and crown in four quarters.
    UVRect face{0, 0, 0.5, 0.5}, backHead{0.5, 0, 1, 0.5}, sideRight{0, 0.5, 0.5, 1}, sideLeft{0.5, 0.5, 0, 1},
        crown{0.5, 0.5, 1, 1};
    UVRect headSides[6] = {face, backHead, sideRight, sideLeft, crown, crown};
    MeshObject& head = rig.object("head");
    head.addFrustumSides({0, 35.6, 0}, 3.4, 3.4, {0, 43.4, 0}, 3.6, 3.6, Face, headSides);
    head.addFrustum({0, 43.4, -0.8}, 2.4, 2.6, {0, 45, -1.2}, 1.2, 1.6, Face, crown);
    head.addBox({-1.3, 34.6, -1.3}, {1.3, 35.8, 1.3}, Face, UVRect{0.1, 0.42, 0.2, 0.48});

    buildArm(rig, -1, "upperarm_R", "pauldron_R", "lowerarm_R", "hand_R");
    buildArm(rig, 1, "upperarm_L", "pauldron_L", "lowerarm_L", "hand_L");
    MeshObject& hilt = rig.object("hilt");
    hilt.addBox({-7.6, 19.7, -2.2}, {-6.4, 20.9, 1.8}, Gold);
    hilt.addBox({-7.8, 17.9, 1.8}, {-6.2, 22.7, 2.6}, Gold);
    hilt.addBox({-7.9, 19.5, -3.2}, {-6.1, 21.1, -2.2}, Gold);
    MeshObject& blade = rig.object("blade");
    blade.addFrustumZ({-7, 20.3, 2.6}, 0.3, 1.1, 18.0, 0.25, 0.9, Blade, UVRect{0, 0.1, 1, 1});
    blade.addFrustumZ({-7, 20.3, 20.6}, 0.25, 0.9, 2.8, 0.04, 0.04, Blade, UVRect{0, 0, 1, 0.1});
    buildLeg(rig, -1, "upperleg_R", "lowerleg_R", "foot_R");
    buildLeg(rig, 1, "upperleg_L", "lowerleg_L", "foot_L");

    addMotions(rig);
    return rig;
}

TextureSet playerTextures() {
    TextureSet t;
    const Rgba skin = rgba(240, 200, 162), hair = rgba(58, 36, 24), band = rgba(190, 30, 36);
    {
        Picture p(64, 64, skin);
        // Face (top-left quarter): hair line, red headband, eyes, brows, mouth.
        p.fillRect(0, 0, 32, 8, hair);
        p.fillRect(0, 8, 32, 3, band);
        p.fillRect(2, 11, 4, 6, hair);
        p.fillRect(26, 11, 4, 6, hair);
        for (double ex : {9.0, 23.0}) {
            p.fillRect(ex - 3.5, 14, 7, 1.5, hair);
            p.fillEllipse(ex, 18.5, 3.0, 2.2, rgba(250, 250, 250));
            p.fillCircle(ex, 18.7, 1.6, rgba(30, 60, 140));
            p.fillCircle(ex, 18.7, 0.7, rgba(10, 10, 20));
        }
        p.fillRect(15, 20, 2, 4, rgba(215, 170, 135));
        p.fillRect(12, 26, 8, 1.4, rgba(150, 60, 55));
        // Back of the head (top-right): hair with the headband and its knot.
        p.fillRect(32, 0, 32, 32, hair);
        p.fillRect(32, 8, 32, 3, band);
        p.fillRect(45, 7, 6, 5, band);
        p.line(48, 11, 44, 22, 2.0, band);
        p.line(48, 11, 52, 21, 2.0, band);
        // Sides (bottom-left): hair over the back half, the band, an ear.
        p.fillRect(0, 32, 32, 8, hair);
        p.fillRect(16, 32, 16, 24, hair);
        p.fillRect(0, 40, 32, 3, band);
        p.fillEllipse(14, 50, 2.5, 3.5, rgba(225, 180, 145));
        // Crown (bottom-right): hair.
        p.fillRect(32, 32, 32, 32, hair);
        for (int i = 0; i < 6; ++i) p.line(36 + 5 * i, 34, 34 + 5 * i, 62, 1.0, rgba(80, 52, 36));
        t["vevodi_face.png"] = p;
    }
    {
        // Tunic: deep blue weave with gold trim along the top and bottom edges.
        Picture p(64, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                double n = tileNoise(x / 4.0, y / 4.0, 16, 11);
                int weave = ((x + y) % 4 == 0) ? 12 : 0;
                p.set(x, y,
                      rgba(30 + static_cast<int>(20 * n), 60 + static_cast<int>(25 * n) + weave,
                           150 + static_cast<int>(30 * n) + weave));
            }
        p.fillRect(0, 0, 64, 5, rgba(220, 175, 60));
        p.fillRect(0, 59, 64, 5, rgba(220, 175, 60));
        p.fillRect(0, 5, 64, 1, rgba(120, 90, 30));
        p.fillRect(0, 58, 64, 1, rgba(120, 90, 30));
        t["vevodi_cloth.png"] = p;
    }
    {
        // Blade (a bitmap with an alpha mask beside it): polished steel with a dark fuller.
        Picture p(16, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 16; ++x) {
                double edge = std::fabs(x - 7.5) / 7.5;
                int v = static_cast<int>(235 - 70 * edge);
                if (x >= 7 && x <= 8 && y > 8) v = 120;
                p.set(x, y, rgba(v - 10, v, v + 12, 255));
            }
        t["vevodi_blade.bmp"] = p;
    }
    return t;
}
