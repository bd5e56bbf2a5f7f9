#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "kit/scene/light.h"
#include "kit/scene/model.h"
#include "kit/scene/world.h"
#include "kit/shape/block.h"
#include "tests/kit/display_allocations.h"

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

TEST(KitWorld, OrderAfterTakingOutAndPuttingBackInTheMiddle) {
    struct Case {
        const char* name;
        const char* steps;   // +n adds model n, -n removes it, *n adds it as an overlay, /n removes that
        List models, overlays;
    };
    fk_Model m[6];
    const Case cases[] = {
        {"out of the middle", "+0 +1 +2 +3 +4 -2", {&m[0], &m[1], &m[3], &m[4]}, {}},
        {"out of the middle and back at the end", "+0 +1 +2 +3 +4 -2 +2", {&m[0], &m[1], &m[3], &m[4], &m[2]}, {}},
        {"moved from the middle twice", "+0 +1 +2 +3 +1 +2", {&m[0], &m[3], &m[1], &m[2]}, {}},
        {"first and last out, one back", "+0 +1 +2 +3 -0 -3 +0", {&m[1], &m[2], &m[0]}, {}},
        {"everything out, back in another order", "+0 +1 +2 -0 -1 -2 +2 +0 +1", {&m[2], &m[0], &m[1]}, {}},
        {"the last out, then the new last moved", "+0 +1 +2 -2 +1", {&m[0], &m[1]}, {}},
        {"the display's frame: all out, some back, twice",
         "*0 *1 *2 *3 *4 *5 /0 /1 /2 /3 /4 /5 *4 *1 *5 /0 /1 /2 /3 /4 /5 *3 *1",
         {},
         {&m[3], &m[1]}},
        {"overlays apart from models", "+0 +1 *1 *0 -1 *2 +1 /0", {&m[0], &m[1]}, {&m[1], &m[2]}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fk_World scene;
        for (const char* s = c.steps; s[0] != '\0' && s[1] != '\0'; s += s[2] == ' ' ? 3 : 2) {
            fk_Model* model = &m[s[1] - '0'];
            switch (s[0]) {
            case '+': scene.addModel(model); break;
            case '-': scene.removeModel(model); break;
            case '*': scene.addOverlay(model); break;
            case '/': scene.removeOverlay(model); break;
            }
        }
        EXPECT_EQ(scene.getModels(), c.models);
        EXPECT_EQ(scene.getOverlays(), c.overlays);
        EXPECT_TRUE(scene.getLights().empty());
    }
}

TEST(KitWorld, AModelListedInTwoScenesStandsInEachOnItsOwn) {
    fk_Light light;
    fk_Model a, b, c, lamp(&light);
    fk_World first, second;
    for (fk_World* scene : {&first, &second}) {
        scene->addModel(&a);
        scene->addModel(&b);
        scene->addModel(&lamp);
        scene->addOverlay(&a);
    }
    first.addModel(&c);
    second.addModel(&a);   // moves in the second scene only
    first.removeModel(&b);
    EXPECT_EQ(first.getModels(), (List{&a, &c}));
    EXPECT_EQ(second.getModels(), (List{&b, &a}));
    second.removeModel(&lamp);
    EXPECT_EQ(first.getLights(), (List{&lamp}));
    EXPECT_TRUE(second.getLights().empty());
    first.removeOverlay(&a);
    EXPECT_TRUE(first.getOverlays().empty());
    EXPECT_EQ(second.getOverlays(), (List{&a}));
    second.setCamera(&c);
    second.removeModel(&c);   // not listed in the second scene: ignored, still its camera
    EXPECT_EQ(first.getModels(), (List{&a, &c}));
    EXPECT_EQ(second.getCamera(), &c);
    {
        // A third scene that dies first leaves the others as they were.
        fk_World third;
        third.addModel(&a);
        third.addOverlay(&c);
        third.setCamera(&a);
    }
    first.addModel(&a);
    EXPECT_EQ(first.getModels(), (List{&c, &a}));
    EXPECT_EQ(second.getModels(), (List{&b, &a}));
}

// Two scenes, models as models, lights, overlays and cameras, destroyed in every order: each
// list loses exactly what died. Under the sanitizers a stale link shows as a use after free.
TEST(KitWorld, ScenesAndModelsDieInAnyOrder) {
    enum { FirstScene, SecondScene, Plain, Lamp, Sprite, Count };
    int order[Count] = {FirstScene, SecondScene, Plain, Lamp, Sprite};
    int orders = 0;
    do {
        fk_Light light;
        fk_Model keep;
        std::unique_ptr<fk_World> scenes[2] = {std::make_unique<fk_World>(), std::make_unique<fk_World>()};
        std::unique_ptr<fk_Model> plain = std::make_unique<fk_Model>();
        std::unique_ptr<fk_Model> lamp = std::make_unique<fk_Model>(&light);
        std::unique_ptr<fk_Model> sprite = std::make_unique<fk_Model>();
        for (auto& scene : scenes) {
            scene->addModel(plain.get());
            scene->addModel(&keep);
            scene->addModel(lamp.get());
            scene->addOverlay(sprite.get());
            scene->addOverlay(plain.get());
            scene->addOverlay(&keep);
        }
        scenes[0]->setCamera(sprite.get());
        scenes[1]->setCamera(plain.get());
        for (int step = 0; step < Count; ++step) {
            switch (order[step]) {
            case FirstScene: scenes[0].reset(); break;
            case SecondScene: scenes[1].reset(); break;
            case Plain: plain.reset(); break;
            case Lamp: lamp.reset(); break;
            case Sprite: sprite.reset(); break;
            }
            for (int s = 0; s < 2; ++s) {
                if (!scenes[s]) continue;
                List models{plain.get(), &keep}, lights{lamp.get()}, overlays{sprite.get(), plain.get(), &keep};
                for (List* list : {&models, &lights, &overlays})
                    list->erase(std::remove(list->begin(), list->end(), nullptr), list->end());
                EXPECT_EQ(scenes[s]->getModels(), models);
                EXPECT_EQ(scenes[s]->getLights(), lights);
                EXPECT_EQ(scenes[s]->getOverlays(), overlays);
                EXPECT_EQ(scenes[s]->getCamera(), s == 0 ? sprite.get() : plain.get());
            }
        }
        // The survivor is listed nowhere: a new scene takes it as a first listing.
        fk_World later;
        later.addModel(&keep);
        later.removeModel(&keep);
        later.addOverlay(&keep);
        EXPECT_EQ(later.getOverlays(), (List{&keep}));
        ++orders;
    } while (std::next_permutation(order, order + Count));
    EXPECT_EQ(orders, 120);
}

// A long run of listings, unlistings and deaths over two scenes, checked against plain lists
// kept the simple way (search, erase, append). The lists are read after every step in one run
// and only now and then in the other, so that holes pile up between reads.
TEST(KitWorld, ListsMatchPlainListsThroughALongRun) {
    constexpr int Models = 12;
    for (int readEvery : {1, 17}) {
        SCOPED_TRACE(readEvery);
        fk_Light light;
        fk_World scenes[2];
        std::unique_ptr<fk_Model> models[Models];
        for (int i = 0; i < Models; ++i) models[i] = std::make_unique<fk_Model>(i % 5 == 0 ? &light : nullptr);
        List expected[2][3];   // models, lights, overlays of each scene
        auto erase = [](List& list, fk_Model* model) {
            list.erase(std::remove(list.begin(), list.end(), model), list.end());
        };
        unsigned state = 12345u;
        auto next = [&state](unsigned range) {
            state = state * 1103515245u + 12345u;
            return (state >> 16) % range;
        };
        for (int step = 0; step < 20000; ++step) {
            const int s = static_cast<int>(next(2));
            const int i = static_cast<int>(next(Models));
            fk_Model* model = models[i].get();
            List* lists = expected[s];
            const bool isLight = i % 5 == 0;
            switch (next(5)) {
            case 0:
            case 1:
                scenes[s].addModel(model);
                erase(lists[isLight ? 1 : 0], model);
                lists[isLight ? 1 : 0].push_back(model);
                break;
            case 2:
                scenes[s].removeModel(model);
                erase(lists[0], model);
                erase(lists[1], model);
                break;
            case 3:
                if (next(2) == 0) {
                    scenes[s].addOverlay(model);
                    erase(lists[2], model);
                    lists[2].push_back(model);
                } else {
                    scenes[s].removeOverlay(model);
                    erase(lists[2], model);
                }
                break;
            case 4:
                if (next(8) != 0) break;
                models[i] = std::make_unique<fk_Model>(isLight ? &light : nullptr);
                for (auto& scene : expected)
                    for (List& list : scene) erase(list, model);
                break;
            }
            if (step % readEvery != 0) continue;
            for (int k = 0; k < 2; ++k) {
                ASSERT_EQ(scenes[k].getModels(), expected[k][0]) << "step " << step;
                ASSERT_EQ(scenes[k].getLights(), expected[k][1]) << "step " << step;
                ASSERT_EQ(scenes[k].getOverlays(), expected[k][2]) << "step " << step;
            }
        }
    }
}

TEST(KitWorld, TakingOutAndPuttingBackEveryFrameAllocatesNothingOnceGrown) {
    fk_Model camera, models[300], sprites[272];
    fk_World scene;
    scene.setCamera(&camera);
    for (fk_Model& model : models) scene.addModel(&model);
    for (fk_Model& sprite : sprites) scene.addOverlay(&sprite);
    auto frame = [&](int pass) {
        // The display: every sprite out, a changing few back, in a changing order.
        for (fk_Model& sprite : sprites) scene.removeOverlay(&sprite);
        for (int k = 0; k < 60; ++k) scene.addOverlay(&sprites[(pass * 7 + k * 13) % 272]);
        // Pictures of the floor and the cubes out and in again; one moved to the end.
        for (int k = 0; k < 20; ++k) scene.removeModel(&models[(pass + k * 11) % 300]);
        for (int k = 0; k < 20; ++k) scene.addModel(&models[(pass + k * 11) % 300]);
        scene.addModel(&models[pass % 300]);
    };
    // Read every frame, as the drawing does, and not at all for a long stretch.
    for (bool read : {true, false}) {
        SCOPED_TRACE(read);
        for (int pass = 0; pass < 50; ++pass) frame(pass);
        display_test::countAllocations(true);
        size_t listed = 0;
        for (int pass = 50; pass < 1050; ++pass) {
            frame(pass);
            if (read) listed += scene.getModels().size() + scene.getOverlays().size();
        }
        display_test::countAllocations(false);
        EXPECT_EQ(display_test::allocationCount(), 0);
        if (read) {
            EXPECT_EQ(listed, 1000u * (300 + 60));
        }
        EXPECT_EQ(scene.getModels().size(), 300u);
        EXPECT_EQ(scene.getOverlays().size(), 60u);
    }
}
