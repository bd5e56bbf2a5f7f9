// Every character of the generated data set, read with the game's own readers exactly as
// start-up reads it, and posed through every motion: the skeleton stays together, the motions
// move the way they are named, and the files keep the token positions the pre-read relies on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "characters/character_model.h"
#include "kit/image/image.h"
#include "kit/shape/index_face_set.h"
#include "tests/tools/data_folder.h"
#include "tools/characters.h"

namespace {

struct CharacterCase {
    const char* name;
    const char* model;
    const char* joints;
    std::vector<const char*> motions;   // in start-up's order
    int jointCount;
    Rig (*design)();
};

Rig floorRig() { return buildFloorRig(false); }
Rig redFloorRig() { return buildFloorRig(true); }

const std::vector<CharacterCase>& cases() {
    static const std::vector<CharacterCase> all = {
        {"player",
         "vevodi/vevodi.mqo",
         "vevodi/vevodi_setup.fkc",
         {"vevodi/vevodi_neutralpose.fkm", "vevodi/vevodi_walk_front.fkm", "vevodi/vevodi_walk_back.fkm",
          "vevodi/vevodi_walk_right.fkm", "vevodi/vevodi_walk_left.fkm", "vevodi/vevodi_jump_rize.fkm",
          "vevodi/vevodi_jump_spin.fkm", "vevodi/vevodi_jump_fall.fkm", "vevodi/vevodi_attack01.fkm",
          "vevodi/vevodi_attack01.fkm", "vevodi/vevodi_throw.fkm", "vevodi/vevodi_damage.fkm"},
         21,
         buildPlayerRig},
        {"enemy",
         "dadizid/DadIzid_third.mqo",
         "dadizid/dadizid.fkc",
         {"dadizid/dadizid_neutralpose.fkm", "dadizid/dadizid_jojo01.fkm", "dadizid/dadizid_jojo01_roop.fkm",
          "dadizid/dadizid_jojo01_back.fkm"},
         13,
         buildEnemyRig},
        {"floor cube", "field/floorcube.mqo", "field/floorcube.fkc", {}, 2, floorRig},
        {"red floor cube", "field/floorcube_red.mqo", "field/floorcube.fkc", {}, 2, redFloorRig},
        {"circling cube", "quorvane_graph/aroundcube.mqo", "quorvane_graph/aroundcube.fkc", {}, 2, buildAroundCubeRig},
    };
    return all;
}

void load(const CharacterCase& c, CharacterModel& model) {
    ASSERT_TRUE(model.readMQO(dataPath(c.model)));
    ASSERT_TRUE(model.readFKC(dataPath(c.joints)));
    for (const char* m : c.motions) ASSERT_TRUE(model.readFKM(dataPath(m))) << m;
}

TEST(DataCharacters, EveryCharacterLoadsThroughTheGamesReadersAsDesigned) {
    for (const CharacterCase& c : cases()) {
        SCOPED_TRACE(c.name);
        CharacterModel model;
        load(c, model);
        EXPECT_TRUE(model.linked);
        EXPECT_EQ(model.jointCount, c.jointCount);
        EXPECT_EQ(model.motions.size(), c.motions.size());
        for (size_t i = 0; i < model.motionLength.size(); ++i) EXPECT_GT(model.motionLength[i], 0) << i;
        // What the pre-read took from the text is what the generator meant.
        Rig rig = c.design();
        ASSERT_EQ(model.objectNames.size(), rig.model.objects.size() + 1);
        for (size_t k = 0; k < rig.model.objects.size(); ++k)
            EXPECT_EQ(model.objectNames[k + 1], rig.model.objects[k].name);
        ASSERT_EQ(model.materials.size(), rig.model.materials.size());
        for (size_t m = 0; m < rig.model.materials.size(); ++m) {
            const MqoMaterial& want = rig.model.materials[m];
            EXPECT_NEAR(model.materials[m].getDiffuse().getRed(), want.r * want.diffuse, 1e-3) << want.name;
            EXPECT_NEAR(model.materials[m].getAmbient().getBlue(), want.b * want.ambient, 1e-3) << want.name;
            EXPECT_NEAR(model.materials[m].getShininess(), want.power, 1e-3) << want.name;
            EXPECT_EQ(model.materialTexture[m] >= 0, !want.texture.empty()) << want.name;
        }
        for (size_t t = 0; t < model.textures.size(); ++t) {
            ASSERT_NE(model.textures[t], nullptr);
            EXPECT_GE(model.textures[t]->getWidth(), 8) << model.textureNames[t];
            EXPECT_GE(model.textures[t]->getHeight(), 8) << model.textureNames[t];
        }
        for (int k = 1; k < model.jointCount; ++k) EXPECT_NE(model.shapes[static_cast<size_t>(k) - 1], nullptr);
    }
}

TEST(DataCharacters, ThePlayerUsesAPngAndABitmapTextureAndEveryMotionFileVersion) {
    CharacterModel model;
    load(cases()[0], model);
    std::vector<std::string> names = model.textureNames;
    EXPECT_NE(std::find(names.begin(), names.end(), "vevodi_face.png"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "vevodi_blade.bmp"), names.end());
    std::map<std::string, int> versions;
    for (const char* m : cases()[0].motions) {
        std::ifstream in(dataPath(m));
        std::string header;
        std::getline(in, header);
        versions[header]++;
    }
    EXPECT_GT(versions["FKM_HEADER_0.2"], 0);
    EXPECT_GT(versions["FKM_HEADER_0.3"], 0);
    EXPECT_GT(versions["FKM_HEADER_0.31"], 0);
    EXPECT_EQ(versions.size(), 3u);
}

// The global position of joint k.
fk_Vector at(const CharacterModel& m, int k) { return m.jointModels[static_cast<size_t>(k)]->getGlobalPosition(); }
double distance(fk_Vector a, fk_Vector b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}
int jointNamed(const CharacterModel& m, const std::string& name) {
    for (size_t k = 0; k < m.objectNames.size(); ++k)
        if (m.objectNames[k] == name) return static_cast<int>(k);
    ADD_FAILURE() << "no joint " << name;
    return 0;
}

// Every frame of every motion keeps each joint at its rest distance from its parent (the base
// joint's scale of the jump may stretch it a little), so no key pulls a limb off the body.
TEST(DataCharacters, EveryMotionKeepsTheSkeletonTogether) {
    for (int which : {0, 1}) {
        const CharacterCase& c = cases()[static_cast<size_t>(which)];
        SCOPED_TRACE(c.name);
        CharacterModel model;
        load(c, model);
        std::vector<double> rest(static_cast<size_t>(model.jointCount), 0.0);
        for (const auto& [child, parent] : model.parentTable)
            if (parent > 0) rest[static_cast<size_t>(child)] = distance(at(model, child), at(model, parent));
        for (size_t i = 0; i < model.motions.size(); ++i) {
            for (int f = 0; f <= model.motionLength[i]; ++f) {
                ASSERT_TRUE(model.advanceMotion(static_cast<int>(i)));
                for (const auto& [child, parent] : model.parentTable) {
                    if (parent == 0) continue;
                    double d = distance(at(model, child), at(model, parent));
                    EXPECT_NEAR(d, rest[static_cast<size_t>(child)], 0.07 * rest[static_cast<size_t>(child)] + 1e-6)
                        << "motion " << i << " frame " << f << " joint "
                        << model.objectNames[static_cast<size_t>(child)];
                }
            }
        }
    }
}

struct Track {
    std::vector<fk_Vector> frames;
    double maxOf(double fk_Vector::*axis) const {
        double v = -1e9;
        for (const fk_Vector& p : frames) v = std::max(v, p.*axis);
        return v;
    }
    double minOf(double fk_Vector::*axis) const {
        double v = 1e9;
        for (const fk_Vector& p : frames) v = std::min(v, p.*axis);
        return v;
    }
};

// Global joint positions (joint name -> per frame) over one pass of a motion, after a first
// pass that blends the joints in from whatever pose they had.
std::map<std::string, Track> play(CharacterModel& model, int motion, const std::vector<std::string>& joints) {
    std::map<std::string, Track> out;
    model.advanceMotion(motion == 0 ? 1 : 0);
    for (int f = 0; f <= model.motionLength[static_cast<size_t>(motion)]; ++f) model.advanceMotion(motion);
    for (int f = 0; f <= model.motionLength[static_cast<size_t>(motion)]; ++f) {
        model.advanceMotion(motion);
        for (const std::string& j : joints) out[j].frames.push_back(at(model, jointNamed(model, j)));
    }
    return out;
}

TEST(DataCharacters, ThePlayersMotionsMoveAsNamed) {
    CharacterModel model;
    load(cases()[0], model);
    const std::vector<std::string> joints = {"hips", "head", "foot_R", "foot_L", "blade", "hand_L", "torso"};

    // Walking forward: the feet swing to and fro along z in opposite phase.
    std::map<std::string, Track> walk = play(model, 1, joints);
    double phase = 0;
    for (size_t f = 0; f < walk["foot_R"].frames.size(); ++f)
        phase += (walk["foot_R"].frames[f].z - walk["hips"].frames[f].z) *
                 (walk["foot_L"].frames[f].z - walk["hips"].frames[f].z);
    EXPECT_GT(walk["foot_R"].maxOf(&fk_Vector::z) - walk["foot_R"].minOf(&fk_Vector::z), 6.0);
    EXPECT_LT(phase, 0.0);
    // Side steps: the right foot reaches out to his right (-x) to the right, to his left (+x) to the left.
    std::map<std::string, Track> right = play(model, 3, joints), left = play(model, 4, joints);
    EXPECT_LT(right["foot_R"].minOf(&fk_Vector::x), -5.0);
    EXPECT_GT(left["foot_L"].maxOf(&fk_Vector::x), 5.0);

    // Attack: the sword rises above the head, then swings down in front of him (+z).
    std::map<std::string, Track> attack = play(model, 8, joints);
    EXPECT_GT(attack["blade"].maxOf(&fk_Vector::y), attack["head"].maxOf(&fk_Vector::y));
    EXPECT_GT(attack["blade"].maxOf(&fk_Vector::z), 12.0);
    // Throw: the free hand goes behind him and then far forward.
    std::map<std::string, Track> thrown = play(model, 10, joints);
    EXPECT_LT(thrown["hand_L"].minOf(&fk_Vector::z), -4.0);
    EXPECT_GT(thrown["hand_L"].maxOf(&fk_Vector::z), 8.0);

    // Spin at the top of a jump: the whole body turns once about the vertical, its facing
    // passing through both sides and behind, and ends facing ahead again.
    model.advanceMotion(0);
    double minX = 1, maxX = -1, maxZ = -1;
    fk_Vector last;
    for (int f = 0; f < model.motionLength[6]; ++f) {
        model.advanceMotion(6);
        last = model.jointModels[0]->getGlobalDirection();
        minX = std::min(minX, last.x);
        maxX = std::max(maxX, last.x);
        maxZ = std::max(maxZ, last.z);
    }
    EXPECT_LT(minX, -0.5);
    EXPECT_GT(maxX, 0.5);
    EXPECT_GT(maxZ, 0.3);
    EXPECT_LT(last.z, -0.99);

    // Standing and walking keep the feet on the ground (y 0) and the head on top.
    for (int m : {0, 1, 2, 3, 4}) {
        std::map<std::string, Track> t = play(model, m, joints);
        double lowest = std::min(t["foot_R"].minOf(&fk_Vector::y), t["foot_L"].minOf(&fk_Vector::y));
        EXPECT_GT(lowest, -1.0) << m;
        EXPECT_LT(lowest, 5.0) << m;
        EXPECT_GT(t["head"].minOf(&fk_Vector::y), 33.0) << m;
    }
}

double meanOf(const Track& t, double fk_Vector::*axis) {
    double sum = 0;
    for (const fk_Vector& p : t.frames) sum += p.*axis;
    return sum / static_cast<double>(t.frames.size());
}

// The motions carry weight: the body bobs and the arms swing in the walk, the side steps lean
// into the way he goes, the jump stretches upward, the throw whips the hand forward at the
// height the cube flies from, and a hit throws the whole body back before he recovers.
TEST(DataCharacters, ThePlayersMotionsMoveWithWeight) {
    CharacterModel model;
    load(cases()[0], model);
    const std::vector<std::string> joints = {"hips", "head", "hand_R", "hand_L", "foot_R", "foot_L"};
    const std::map<std::string, Track> stand = play(model, 0, joints);
    const double restHeadZ = stand.at("head").frames.front().z;

    std::map<std::string, Track> walk = play(model, 1, joints);
    EXPECT_GT(walk["hips"].maxOf(&fk_Vector::y) - walk["hips"].minOf(&fk_Vector::y), 1.0) << "bob";
    EXPECT_GT(walk["hand_L"].maxOf(&fk_Vector::z) - walk["hand_L"].minOf(&fk_Vector::z), 10.0) << "arm swing";
    std::map<std::string, Track> back = play(model, 2, joints);
    EXPECT_GT(back["hips"].maxOf(&fk_Vector::y) - back["hips"].minOf(&fk_Vector::y), 1.0) << "bob walking back";

    // His right is -x.
    std::map<std::string, Track> right = play(model, 3, joints), left = play(model, 4, joints);
    EXPECT_LT(meanOf(right["head"], &fk_Vector::x), -2.0) << "leaning to his right";
    EXPECT_GT(meanOf(left["head"], &fk_Vector::x), 2.0) << "leaning to his left";

    // Rising: both hands above the head, the legs hanging straight.
    std::map<std::string, Track> rise = play(model, 5, joints);
    for (const char* hand : {"hand_R", "hand_L"})
        EXPECT_GT(rise[hand].frames.back().y, rise["head"].frames.back().y + 5.0) << hand;
    EXPECT_LT(std::max(rise["foot_R"].maxOf(&fk_Vector::y), rise["foot_L"].maxOf(&fk_Vector::y)), 3.5);

    // Throwing: the free hand passes in front of him at about head height, where the cube flies.
    std::map<std::string, Track> thrown = play(model, 10, joints);
    bool whip = false;
    for (const fk_Vector& h : thrown["hand_L"].frames) whip = whip || (h.y > 37.0 && h.z > 6.0);
    EXPECT_TRUE(whip);

    // Knock-back: the hips are thrown back, not only the chest; by the end he stands ready again.
    std::map<std::string, Track> hit = play(model, 11, joints);
    EXPECT_LT(hit["hips"].minOf(&fk_Vector::z), -2.5);
    EXPECT_LT(hit["head"].minOf(&fk_Vector::z), restHeadZ - 6.0);
    EXPECT_NEAR(hit["head"].frames.back().z, restHeadZ, 1.0);
    EXPECT_NEAR(hit["head"].frames.back().y, stand.at("head").frames.front().y, 1.0);
}

TEST(DataCharacters, TheEnemyFillsItsBoxAndDivesFistsFirst) {
    CharacterModel model;
    load(cases()[1], model);
    const std::vector<std::string> joints = {"body", "head", "fist_R", "fist_L", "upperarm_R"};
    std::map<std::string, Track> wait = play(model, 1, joints), dive = play(model, 2, joints);
    // Waiting: the fists are raised over the shoulders.
    EXPECT_GT(wait["fist_R"].minOf(&fk_Vector::y), wait["upperarm_R"].maxOf(&fk_Vector::y));
    // Diving: the fists lead, in front of the body (+z, toward the player).
    EXPECT_GT(dive["fist_R"].minOf(&fk_Vector::z), 20.0);
    EXPECT_GT(dive["fist_L"].minOf(&fk_Vector::z), 20.0);
    // and pump in turn: the loop moves each fist far from frame to frame.
    for (const char* fist : {"fist_R", "fist_L"}) {
        double reach = 0;
        for (const fk_Vector& a : dive[fist].frames)
            for (const fk_Vector& b : dive[fist].frames) reach = std::max(reach, distance(a, b));
        EXPECT_GT(reach, 20.0) << fist;
    }
    // The head stands near the top of the 120 box.
    std::map<std::string, Track> standing = play(model, 0, joints);
    EXPECT_GT(standing["head"].minOf(&fk_Vector::y), 80.0);
    EXPECT_LT(standing["head"].maxOf(&fk_Vector::y), 120.0);
}

const fk_MeshData& meshOf(const CharacterModel& m, int k) {
    return static_cast<const fk_IndexFaceSet*>(m.shapes[static_cast<size_t>(k) - 1])->getMesh();
}

// Where vertex v of joint k's mesh stands now, in the global frame.
fk_Vector vertexAt(const CharacterModel& m, int k, int v) {
    double c[16];
    m.meshModels[static_cast<size_t>(k)]->getGlobalMatrix(c);
    const float* p = &meshOf(m, k).positions[static_cast<size_t>(v) * 3];
    return fk_Vector(c[0] * p[0] + c[4] * p[1] + c[8] * p[2] + c[12], c[1] * p[0] + c[5] * p[1] + c[9] * p[2] + c[13],
                     c[2] * p[0] + c[6] * p[1] + c[10] * p[2] + c[14]);
}

// A global point in the model-file coordinates of joint k's mesh as it stands now (its axes are
// perpendicular, each scaled by the joint's scale).
fk_Vector inMeshFrame(const CharacterModel& m, int k, fk_Vector w) {
    double c[16];
    m.meshModels[static_cast<size_t>(k)]->getGlobalMatrix(c);
    const fk_Vector d(w.x - c[12], w.y - c[13], w.z - c[14]);
    double out[3];
    for (int a = 0; a < 3; ++a) {
        const fk_Vector axis(c[4 * a], c[4 * a + 1], c[4 * a + 2]);
        out[a] = (d.x * axis.x + d.y * axis.y + d.z * axis.z) / (axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
    }
    return fk_Vector(out[0], out[1], out[2]);
}

struct Box {
    fk_Vector lo{1e9, 1e9, 1e9}, hi{-1e9, -1e9, -1e9};
    // The box shrunk about its centre to the given share of its size.
    Box inner(double share) const {
        Box b;
        const fk_Vector mid((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2);
        b.lo =
            fk_Vector(mid.x + (lo.x - mid.x) * share, mid.y + (lo.y - mid.y) * share, mid.z + (lo.z - mid.z) * share);
        b.hi =
            fk_Vector(mid.x + (hi.x - mid.x) * share, mid.y + (hi.y - mid.y) * share, mid.z + (hi.z - mid.z) * share);
        return b;
    }
    bool holds(fk_Vector p) const {
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
};

// The box of joint k's mesh in its model-file coordinates.
Box boxOf(const CharacterModel& m, int k) {
    Box b;
    const std::vector<float>& p = meshOf(m, k).positions;
    for (size_t i = 0; i + 2 < p.size(); i += 3) {
        b.lo = fk_Vector(std::min<double>(b.lo.x, p[i]), std::min<double>(b.lo.y, p[i + 1]),
                         std::min<double>(b.lo.z, p[i + 2]));
        b.hi = fk_Vector(std::max<double>(b.hi.x, p[i]), std::max<double>(b.hi.y, p[i + 1]),
                         std::max<double>(b.hi.z, p[i + 2]));
    }
    return b;
}

// The rock creature's arms turn about shoulders inside its rounded body, and in every frame of
// every motion each arm still reaches into the body's solid core, so no raised or flung arm
// shows a gap at the shoulder.
TEST(DataCharacters, TheEnemysArmsStayRootedInItsBodyInEveryFrame) {
    CharacterModel model;
    load(cases()[1], model);
    const int body = jointNamed(model, "body");
    const Box torso = boxOf(model, body);
    // The body is a boulder: it fills the middle of its box, not the box's edges and corners.
    const Box filled = torso.inner(0.8), core = torso.inner(0.5);
    const int arms[2] = {jointNamed(model, "upperarm_R"), jointNamed(model, "upperarm_L")};
    for (int arm : arms) {
        const fk_Vector pivot = at(model, arm);
        EXPECT_TRUE(filled.holds(pivot)) << model.objectNames[static_cast<size_t>(arm)] << " pivot at " << pivot.x
                                         << ", " << pivot.y << ", " << pivot.z;
    }
    for (size_t i = 0; i < model.motions.size(); ++i)
        for (int f = 0; f <= model.motionLength[i]; ++f) {
            ASSERT_TRUE(model.advanceMotion(static_cast<int>(i)));
            for (int arm : arms) {
                int inside = 0;
                for (int v = 0; v < meshOf(model, arm).vertexCount(); ++v)
                    inside += core.holds(inMeshFrame(model, body, vertexAt(model, arm, v))) ? 1 : 0;
                EXPECT_GT(inside, 0) << "motion " << i << " frame " << f << " "
                                     << model.objectNames[static_cast<size_t>(arm)];
            }
        }
}

std::vector<std::string> split(const std::string& s, char d) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t p = s.find(d, start);
        out.push_back(s.substr(start, p == std::string::npos ? std::string::npos : p - start));
        if (p == std::string::npos) return out;
        start = p + 1;
    }
}

bool startsWith(const std::string& s, const std::string& head) { return s.compare(0, head.size(), head) == 0; }

// The pre-read takes material lines apart by fixed token positions and finds each object's
// material on the first face line after it; these hold in every model file.
TEST(DataCharacters, ModelFilesKeepThePreReadsTokenPositions) {
    for (const CharacterCase& c : cases()) {
        SCOPED_TRACE(c.model);
        std::ifstream in(dataPath(c.model));
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        size_t first = 0;
        while (first < lines.size() && lines[first].find("Material") == std::string::npos) ++first;
        ASSERT_LT(first, lines.size());
        int materials = 0;
        for (size_t i = first + 1; i < lines.size() && lines[i].find('}') == std::string::npos; ++i) {
            std::vector<std::string> t = split(lines[i], ' ');
            size_t v = 0;
            while (v < t.size() && t[v].find("col(") == std::string::npos) ++v;
            ASSERT_LE(v + 9, t.size()) << lines[i];
            EXPECT_TRUE(startsWith(t[v], "col(") && t[v].size() >= 9) << lines[i];
            EXPECT_EQ(t[v + 3].back(), ')') << lines[i];
            const char* keys[] = {"dif(", "amb(", "emi(", "spc(", "power("};
            for (int k = 0; k < 5; ++k) EXPECT_TRUE(startsWith(t[v + 4 + k], keys[k])) << lines[i];
            if (t.size() > v + 9) {
                EXPECT_TRUE(startsWith(t[v + 9], "tex(\"")) << lines[i];
                EXPECT_EQ(t[v + 9].substr(t[v + 9].size() - 2), "\")") << lines[i];
                EXPECT_EQ(t.size(), v + 10u) << lines[i];
            }
            for (size_t k = 1; k < t.size(); ++k) EXPECT_FALSE(t[k].empty()) << "double blank in " << lines[i];
            ++materials;
        }
        EXPECT_GT(materials, 0);
        // Each object line is followed by its face line before the next object.
        int objects = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].find("Object \"") == std::string::npos) continue;
            ++objects;
            size_t j = i + 1;
            while (j < lines.size() && lines[j].find("M(") == std::string::npos) {
                ASSERT_EQ(lines[j].find("Object \""), std::string::npos) << "object without faces at line " << i;
                ++j;
            }
            ASSERT_LT(j, lines.size());
            EXPECT_NE(lines[j].find(')', lines[j].find("M(")), std::string::npos);
        }
        EXPECT_EQ(objects + 1, c.jointCount);
    }
}

}   // namespace
