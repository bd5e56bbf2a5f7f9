// The character record's life cycle: construction, clear, destruction and scene entry.
#include <algorithm>

#include <gtest/gtest.h>

#include "characters/character_model.h"
#include "kit/scene/world.h"
#include "model_fixtures.h"

namespace {

using namespace model_fixtures;

// Each of the four process-wide caches must be empty; the tests use this to show that every
// character gave back what its reads took.
bool cachesEmpty() {
    const CharacterCaches& c = characterCaches();
    return c.textureCache.empty() && c.shapeCache.empty() && c.cacheRefCount.empty() && c.cacheKey.empty();
}

// The file is named after the object count, so asking twice for the same count rewrites the same
// file with the same text.
std::string figurePath(int objects) {
    return writeText(folder() + "figure" + std::to_string(objects) + ".mqo", plainFigure(objects));
}

// A default character has no joints or motions and is unlinked, and its root has no shape and no
// parent; it sits at the origin facing -z. Entering it into a scene adds no model at all.
TEST(CharacterModel, NewCharacterIsEmpty) {
    CharacterModel model;
    EXPECT_EQ(model.jointCount, 0);
    EXPECT_FALSE(model.linked);
    EXPECT_EQ(model.currentMotion, 0);
    EXPECT_TRUE(model.jointModels.empty() && model.meshModels.empty() && model.motions.empty());
    EXPECT_EQ(model.root.getShape(), nullptr);
    EXPECT_EQ(model.root.getParent(), nullptr);
    EXPECT_EQ(model.root.getPosition(), fk_Vector(0, 0, 0));
    EXPECT_EQ(model.root.getDirection(), fk_Vector(0, 0, -1));

    fk_World scene;
    model.addToScene(&scene);
    EXPECT_TRUE(scene.getModels().empty());
}

TEST(CharacterModel, ClearReleasesEverythingAndKeepsTheRootsPlacement) {
    {
        CharacterModel model;
        // Three one-triangle objects go into the caches here. Those entries are what clear must
        // hand back.
        ASSERT_TRUE(model.readMQO(figurePath(3)));
        model.root.glPlaceAt(4, 5, 6);
        model.currentMotion = 2;
        // The motion state is filled by hand, two motions of four tracks each, so that clear is
        // seen emptying data the read never made.
        model.motions.resize(2, std::vector<MotionTrack>(4));
        model.motionFrame = {1, 2};
        model.motionLength = {3, 4};
        model.linked = true;
        EXPECT_FALSE(cachesEmpty());

        model.clear();
        EXPECT_TRUE(cachesEmpty());
        EXPECT_EQ(model.jointCount, 0);
        EXPECT_FALSE(model.linked);
        EXPECT_EQ(model.currentMotion, 0);
        EXPECT_TRUE(model.motions.empty() && model.motionFrame.empty() && model.motionLength.empty());
        EXPECT_TRUE(model.jointModels.empty() && model.meshModels.empty() && model.shapes.empty());
        EXPECT_TRUE(model.objectNames.empty() && model.parentTable.empty() && model.jointShown.empty());
        // The root's placement survives clear even though everything hung on it is released.
        EXPECT_EQ(model.root.getPosition(), fk_Vector(4, 5, 6));

        ASSERT_TRUE(model.readMQO(figurePath(2)));   // and it reads again after a clear
        // The base joint plus one joint per object gives 1 + 2 = 3.
        EXPECT_EQ(model.jointCount, 3);
    }
    // The destructor released the second read.
    EXPECT_TRUE(cachesEmpty());
}

TEST(CharacterModel, LinkedCharactersAreDestroyedInAnyOrder) {
    // Joints carry meshes and child joints: deleting them in index order must not leave the kit's
    // tree pointing at deleted models, whichever character goes first.
    const std::string joints = writeText(folder() + "chain.fkc",
                                         "FKC_HEADER_0.2\n[ENUM PARENT TABLE BEGIN]\n1,0\n2,1\n3,2\n"
                                         "[ENUM PARENT TABLE END]\n[ENUM JOINT POSITION BEGIN]\n"
                                         "0,0,0\n0,1,0\n0,2,0\n0,3,0\n[ENUM JOINT POSITION END]\n");
    // Both characters are made on the heap so that the test fixes the order of destruction: first
    // goes before second.
    auto* first = new CharacterModel;
    auto* second = new CharacterModel;
    for (CharacterModel* model : {first, second}) {
        ASSERT_TRUE(model->readMQO(figurePath(3)));
        // The parent table chains joints 3→2→1→0, and the positions put joint k at (0, k, 0).
        ASSERT_TRUE(model->readFKC(joints));
    }
    // Moving first's root just before deleting it shows whether second's tree hangs on first.
    // Joint 3 of second must still be at (0, 3, 0) and keep its own mesh.
    first->root.glMoveBy(1, 0, 0);
    delete first;
    EXPECT_EQ(second->jointModels[3]->getGlobalPosition(), fk_Vector(0, 3, 0));
    EXPECT_EQ(second->meshModels[3]->getParent(), second->jointModels[3]);
    delete second;
    EXPECT_TRUE(cachesEmpty());
}

TEST(CharacterModel, SceneEntryListsTheMeshModelsOnly) {
    fk_World scene;
    fk_Model other;
    CharacterModel model, failed, absent;
    // failed stays without meshes after the refused read, so entering it below must leave the
    // scene unchanged.
    EXPECT_FALSE(failed.readMQO(folder() + "missing.mqo"));
    ASSERT_TRUE(model.readMQO(figurePath(2)));

    failed.addToScene(&scene);
    EXPECT_TRUE(scene.getModels().empty());

    model.addToScene(&scene);
    EXPECT_EQ(scene.getModels(), model.meshModels);
    // meshModels[0] belongs to the base joint and has no shape, yet it is still listed in the
    // scene.
    EXPECT_EQ(scene.getModels()[0]->getShape(), nullptr);   // mesh 0 draws nothing
    for (const fk_Model* joint : model.jointModels)
        EXPECT_EQ(std::count(scene.getModels().begin(), scene.getModels().end(), joint), 0);

    // Entering again moves the meshes to the end, never twice.
    scene.addModel(&other);
    // The scene now holds other followed by the meshes. Adding again must give other followed by
    // each mesh exactly once.
    model.addToScene(&scene);
    std::vector<fk_Model*> expected = {&other};
    expected.insert(expected.end(), model.meshModels.begin(), model.meshModels.end());
    EXPECT_EQ(scene.getModels(), expected);

    // Removing a character that is not listed changes nothing; a null scene is ignored.
    absent.removeFromScene(&scene);
    ASSERT_TRUE(absent.readMQO(figurePath(1)));
    absent.removeFromScene(&scene);
    model.addToScene(nullptr);
    model.removeFromScene(nullptr);
    EXPECT_EQ(scene.getModels(), expected);

    // Removal takes out only this character's meshes; a second removal finds none of them and
    // changes nothing.
    model.removeFromScene(&scene);
    EXPECT_EQ(scene.getModels(), std::vector<fk_Model*>{&other});
    model.removeFromScene(&scene);
    EXPECT_EQ(scene.getModels(), std::vector<fk_Model*>{&other});
}

}   // namespace
