// Joint files: reading the parent table and the pivots, linking the model tree, and the tables
// and files that cannot be used as written.
#include <gtest/gtest.h>

#include "characters/character_model.h"
#include "model_fixtures.h"

namespace {

using namespace model_fixtures;

const char* const kHeader = "FKC_HEADER_0.2\n";
const char* const kParentBegin = "[ENUM PARENT TABLE BEGIN]\n";
const char* const kParentEnd = "[ENUM PARENT TABLE END]\n";
const char* const kPositionBegin = "[ENUM JOINT POSITION BEGIN]\n";
const char* const kPositionEnd = "[ENUM JOINT POSITION END]\n";

std::string jointFile(const std::string& table, const std::string& positions) {
    return std::string(kHeader) + "free text\n" + kParentBegin + table + kParentEnd + "more free text\n" +
           kPositionBegin + positions + kPositionEnd;
}

std::string fixture(const std::string& name, const std::string& text) { return writeText(folder() + name, text); }

// A character of objects one-triangle objects: joints 0 .. objects.
void load(CharacterModel& model, int objects) {
    ASSERT_TRUE(model.readMQO(fixture("figure" + std::to_string(objects) + ".mqo", plainFigure(objects))));
}

// The joint number of each joint's parent joint: -1 none, -2 root.
std::vector<int> parentsOf(const CharacterModel& model) {
    std::vector<int> parents;
    for (const fk_Model* joint : model.jointModels) {
        const fk_Model* parent = joint->getParent();
        int index = parent == nullptr ? -1 : parent == &model.root ? -2 : -3;
        for (int k = 0; k < model.jointCount; ++k)
            if (parent == model.jointModels[k]) index = k;
        parents.push_back(index);
    }
    return parents;
}

void expectNear(const fk_Vector& got, const fk_Vector& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-9) << what;
    EXPECT_NEAR(got.y, want.y, 1e-9) << what;
    EXPECT_NEAR(got.z, want.z, 1e-9) << what;
}

// A point given in the mesh model's own frame, in world coordinates.
fk_Vector globalPoint(const fk_Model& model, const fk_Vector& p) {
    double m[16];
    model.getGlobalMatrix(m);
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

TEST(FkcReader, FourJointsFollowTheRootAndTheirParents) {
    CharacterModel model;
    load(model, 3);
    const std::vector<fk_Vector> pivots = {{0, 10, 0}, {0, 20, 0}, {5, 20, 0}, {5, 30, 0}};
    ASSERT_TRUE(model.readFKC(fixture("four.fkc", jointFile("1,0\n2,1\n3,2\n", "0,10,0\n0,20,0\n5,20,0\n5,30,0\n"))));
    EXPECT_TRUE(model.linked);
    EXPECT_EQ(parentsOf(model), (std::vector<int>{-2, 0, 1, 2}));
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(model.meshModels[k]->getParent(), model.jointModels[k]) << k;
        expectNear(model.jointModels[k]->getGlobalPosition(), pivots[k], "as modelled");
        expectNear(model.meshModels[k]->getGlobalPosition(), {0, 0, 0}, "mesh as modelled");
    }

    // The root moves to (100, 0, 50) and turns to look along +x: (x, y, z) becomes (-z, y, x).
    model.root.glPlaceAt(100, 0, 50);
    model.root.glVec(1, 0, 0);
    for (int k = 0; k < 4; ++k) {
        const fk_Vector p = pivots[k];
        expectNear(model.jointModels[k]->getGlobalPosition(), {100 - p.z, p.y, 50 + p.x}, "joint " + std::to_string(k));
        expectNear(model.jointModels[k]->getGlobalDirection(), {1, 0, 0}, "joint direction");
        // A vertex at the joint's pivot in model-file coordinates lands on the joint.
        expectNear(globalPoint(*model.meshModels[k], p), {100 - p.z, p.y, 50 + p.x}, "vertex " + std::to_string(k));
    }

    // Joint 1 turns a quarter about its pivot: joints 2 and 3 swing with it, joint 0 stays.
    model.root.glPlaceAt(0, 0, 0);
    model.root.glVec(0, 0, -1);
    model.jointModels[1]->glVec(1, 0, 0);
    expectNear(model.jointModels[0]->getGlobalPosition(), {0, 10, 0}, "joint 0 after the turn");
    expectNear(model.jointModels[1]->getGlobalPosition(), {0, 20, 0}, "joint 1 after the turn");
    expectNear(model.jointModels[2]->getGlobalPosition(), {0, 20, 5}, "joint 2 after the turn");
    expectNear(model.jointModels[3]->getGlobalPosition(), {0, 30, 5}, "joint 3 after the turn");
}

TEST(FkcReader, TablesThatCannotBeLinkedAsWritten) {
    // Entries for joint 0, joints the character does not have, and links that would close a
    // cycle are skipped; the rest of the table is used. Four joints, 0 .. 3.
    struct Case {
        const char* what;
        const char* table;
        std::vector<int> parents;   // -1 none, -2 root
    };
    const Case cases[] = {
        {"two-joint cycle", "1,2\n2,1\n3,1\n", {-2, 2, -1, 1}},
        {"three-joint cycle", "1,3\n2,1\n3,2\n", {-2, 3, 1, -1}},
        {"joint its own parent", "1,1\n2,0\n", {-2, -1, 0, -1}},
        {"child past the end", "4,0\n1,0\n", {-2, 0, -1, -1}},
        {"parent past the end", "1,4\n2,0\n3,99\n", {-2, -1, 0, -1}},
        {"negative numbers", "-1,0\n2,-1\n3,0\n", {-2, -1, -1, 0}},
        {"entry for joint 0", "0,1\n1,0\n", {-2, 0, -1, -1}},
        {"empty table", "", {-2, -1, -1, -1}},
        {"later line for a child counts", "1,0\n2,0\n2,1\n", {-2, 0, 1, -1}},
        {"extra fields and blanks", " 1 , 0 ,7\n\t2,1,x\n", {-2, 0, 1, -1}},
    };
    for (const Case& c : cases) {
        CharacterModel model;
        load(model, 3);
        ASSERT_TRUE(model.readFKC(fixture("table.fkc", jointFile(c.table, "0,0,0\n1,0,0\n2,0,0\n3,0,0\n")))) << c.what;
        EXPECT_EQ(parentsOf(model), c.parents) << c.what;
        EXPECT_TRUE(model.linked) << c.what;
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(model.meshModels[k]->getParent(), model.jointModels[k]) << c.what;
            EXPECT_EQ(model.jointModels[k]->getGlobalPosition(), fk_Vector(k, 0, 0)) << c.what;
        }
        EXPECT_EQ(model.root.getParent(), nullptr) << c.what;
    }
}

TEST(FkcReader, FileStructure) {
    // Three joints; "placed" is the number of joints at their file positions afterwards.
    struct Case {
        const char* what;
        std::string text;
        bool result;
        std::map<int, int> table;   // parentTable afterwards
        int placed;
    };
    const std::string table = "1,0\n2,1\n";
    const std::map<int, int> fromModel = {{1, 0}, {2, 0}}, fromFile = {{1, 0}, {2, 1}}, firstLine = {{1, 0}};
    const std::string positions = "0,1,0\n0,2,0\n0,3,0\n";
    const Case cases[] = {
        {"well formed", jointFile(table, positions), true, fromFile, 3},
        {"header inside other text", "xx FKC_HEADER_0.2 yy\n" + jointFile(table, positions).substr(15), true, fromFile,
         3},
        {"carriage returns",
         "FKC_HEADER_0.2\r\n[ENUM PARENT TABLE BEGIN]\r\n1,0\r\n2,1\r\n[ENUM PARENT TABLE END]\r\n"
         "[ENUM JOINT POSITION BEGIN]\r\n0,1,0\r\n0,2,0\r\n0,3,0\r\n",
         true, fromFile, 3},
        {"fewer positions, then the end tag", jointFile(table, "0,1,0\n"), true, fromFile, 1},
        // The surplus lines and the end tag are never read, so their faults go unnoticed.
        {"more positions than joints",
         std::string(kHeader) + kParentBegin + table + kParentEnd + kPositionBegin + positions + "bad line\n", true,
         fromFile, 3},
        {"header on line 2", "\n" + jointFile(table, positions), false, fromModel, 0},
        {"empty file", "", false, fromModel, 0},
        {"header in lower case", "fkc_header_0.2\n" + jointFile(table, positions).substr(15), false, fromModel, 0},
        {"no parent table", std::string(kHeader) + kPositionBegin + positions, false, fromModel, 0},
        {"parent line of one field", std::string(kHeader) + kParentBegin + "1,0\n2\n" + kParentEnd, false, firstLine,
         0},
        {"blank line in the table", std::string(kHeader) + kParentBegin + "1,0\n\n" + kParentEnd, false, firstLine, 0},
        {"table never ends", std::string(kHeader) + kParentBegin + table, false, fromFile, 0},
        {"no position block", std::string(kHeader) + kParentBegin + table + kParentEnd, false, fromFile, 0},
        {"position without z", jointFile(table, "0,1,0\n0,2\n"), false, fromFile, 1},
        {"positions end early", std::string(kHeader) + kParentBegin + table + kParentEnd + kPositionBegin + "0,1,0\n",
         false, fromFile, 1},
    };
    for (const Case& c : cases) {
        CharacterModel model;
        load(model, 2);
        EXPECT_EQ(model.readFKC(fixture("structure.fkc", c.text)), c.result) << c.what;
        EXPECT_EQ(model.linked, c.result) << c.what;
        // A failure before the table's begin tag leaves the model file's table (k to 0).
        EXPECT_EQ(model.parentTable, c.table) << c.what;
        for (int k = 0; k < 3; ++k) {
            const fk_Vector expected = k < c.placed ? fk_Vector(0, k + 1, 0) : fk_Vector(0, 0, 0);
            EXPECT_EQ(model.jointModels[k]->getGlobalPosition(), expected) << c.what << " joint " << k;
        }
        if (!c.result) {
            for (const fk_Model* mesh : model.meshModels) EXPECT_EQ(mesh->getParent(), nullptr) << c.what;
        }
    }

    CharacterModel model;
    load(model, 2);
    EXPECT_FALSE(model.readFKC(folder() + "no_such.fkc"));
    EXPECT_EQ(model.parentTable, (std::map<int, int>{{1, 0}, {2, 0}}));
}

TEST(FkcReader, CharacterWithoutJointsReadsButLinksNothing) {
    CharacterModel model;
    EXPECT_FALSE(model.readMQO(folder() + "missing.mqo"));
    EXPECT_TRUE(model.readFKC(fixture("plain.fkc", jointFile("1,0\n", "0,1,0\n"))));
    EXPECT_FALSE(model.linked);
    EXPECT_TRUE(model.jointModels.empty());
}

TEST(FkcReader, SecondReadPlacesAgainWithoutNewLinks) {
    CharacterModel model;
    load(model, 2);
    ASSERT_TRUE(model.readFKC(fixture("first.fkc", jointFile("1,0\n2,1\n", "0,1,0\n0,2,0\n0,3,0\n"))));
    // The new table names other parents, and the positions now count from the parent joints.
    ASSERT_TRUE(model.readFKC(fixture("second.fkc", jointFile("2,0\n", "0,1,0\n1,0,0\n1,0,0\n"))));
    EXPECT_EQ(model.parentTable, (std::map<int, int>{{2, 0}}));
    EXPECT_EQ(parentsOf(model), (std::vector<int>{-2, 0, 1}));
    EXPECT_EQ(model.jointModels[2]->getGlobalPosition(), fk_Vector(2, 1, 0));
}

}   // namespace
