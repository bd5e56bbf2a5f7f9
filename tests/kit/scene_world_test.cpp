#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "kit/scene/light.h"
#include "kit/scene/model.h"
#include "kit/scene/world.h"
#include "kit/shape/block.h"

namespace {
using List = std::vector<fk_Model*>;
}

TEST(KitWorld, StartsEmpty) {
    const fk_World scene;
    EXPECT_EQ(scene.getCamera(), nullptr);
    EXPECT_TRUE(scene.getModels().empty());
    EXPECT_TRUE(scene.getLights().empty());
    EXPECT_TRUE(scene.getOverlays().empty());
    EXPECT_FALSE(scene.getBlending());
}

TEST(KitWorld, ListRules) {
    fk_Block box;
    fk_Light light;
    fk_Model a(&box), b(&box), c, lamp(&light), sprite1, sprite2;
    fk_World scene;

    scene.addModel(&a);
    scene.addModel(&b);
    scene.addModel(&c);
    scene.addModel(&a);   // already listed: moves to the end
    EXPECT_EQ(scene.getModels(), (List{&b, &c, &a}));
    scene.addModel(&a);   // already last: stays, once
    EXPECT_EQ(scene.getModels(), (List{&b, &c, &a}));

    scene.addModel(&lamp);   // a light goes to the light list only
    scene.addModel(&lamp);
    EXPECT_EQ(scene.getLights(), (List{&lamp}));
    EXPECT_EQ(scene.getModels(), (List{&b, &c, &a}));

    scene.removeModel(&sprite1);   // unlisted: ignored
    scene.removeModel(nullptr);
    scene.addModel(nullptr);
    EXPECT_EQ(scene.getModels(), (List{&b, &c, &a}));
    scene.removeModel(&c);
    scene.removeModel(&c);
    scene.removeModel(&lamp);
    EXPECT_EQ(scene.getModels(), (List{&b, &a}));
    EXPECT_TRUE(scene.getLights().empty());

    scene.addOverlay(&sprite1);
    scene.addOverlay(&sprite2);
    scene.addOverlay(&sprite1);
    EXPECT_EQ(scene.getOverlays(), (List{&sprite2, &sprite1}));
    scene.removeOverlay(&a);   // listed as a model, not as an overlay: ignored
    EXPECT_EQ(scene.getModels(), (List{&b, &a}));
    scene.removeOverlay(&sprite2);
    EXPECT_EQ(scene.getOverlays(), (List{&sprite1}));

    scene.setBlending(true);
    EXPECT_TRUE(scene.getBlending());
}

TEST(KitWorld, AModelThatBecameALightMovesListsWhenAddedAgain) {
    fk_Block box;
    fk_Light light;
    fk_Model m(&box);
    fk_World scene;
    scene.addModel(&m);
    m.setShape(&light);
    scene.addModel(&m);
    EXPECT_TRUE(scene.getModels().empty());
    EXPECT_EQ(scene.getLights(), (List{&m}));
}

TEST(KitWorld, ADestroyedModelIsDroppedFromEveryList) {
    fk_Light light;
    fk_World scene, other;
    fk_Model keep;
    auto model = std::make_unique<fk_Model>();
    auto lamp = std::make_unique<fk_Model>(&light);
    auto sprite = std::make_unique<fk_Model>();
    auto camera = std::make_unique<fk_Model>();
    scene.addModel(model.get());
    scene.addModel(&keep);
    other.addModel(model.get());
    scene.addModel(lamp.get());
    scene.addOverlay(sprite.get());
    scene.setCamera(camera.get());
    other.setCamera(camera.get());

    model.reset();
    lamp.reset();
    sprite.reset();
    camera.reset();
    EXPECT_EQ(scene.getModels(), (List{&keep}));
    EXPECT_TRUE(other.getModels().empty());
    EXPECT_TRUE(scene.getLights().empty());
    EXPECT_TRUE(scene.getOverlays().empty());
    EXPECT_EQ(scene.getCamera(), nullptr);
    EXPECT_EQ(other.getCamera(), nullptr);
}

TEST(KitWorld, AModelTakenOutOrReplacedAsCameraNoLongerReachesTheScene) {
    // The scene must not be told about models it no longer holds; under the sanitizers a
    // stale link would show as a use after free when the scene dies first.
    fk_Model a, b, cameraOne, cameraTwo;
    {
        fk_World scene;
        scene.addModel(&a);
        scene.removeModel(&a);
        scene.addOverlay(&b);
        scene.removeOverlay(&b);
        scene.setCamera(&cameraOne);
        scene.setCamera(&cameraTwo);
        scene.addModel(&cameraTwo);
        scene.setCamera(nullptr);   // still listed as a model
        EXPECT_EQ(scene.getModels(), (List{&cameraTwo}));
    }
    // The scene is gone; none of these may reach it.
    fk_World later;
    later.addModel(&a);
    EXPECT_EQ(later.getModels(), (List{&a}));
}

TEST(KitWorld, ASceneDestroyedBeforeItsModelsLeavesThemValid) {
    fk_Model camera;
    auto model = std::make_unique<fk_Model>();
    auto parent = std::make_unique<fk_Model>();
    model->setParent(parent.get(), false);
    {
        fk_World scene;
        scene.addModel(model.get());
        scene.addModel(parent.get());
        scene.addOverlay(model.get());
        scene.setCamera(&camera);
    }
    // Destroying the models afterwards must not reach the dead scene.
    parent.reset();
    model.reset();
    fk_World next;
    next.setCamera(&camera);
    EXPECT_EQ(next.getCamera(), &camera);
}
