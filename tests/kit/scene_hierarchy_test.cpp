#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>

#include "kit/scene/model.h"
#include "tests/kit/math_expect.h"

namespace {

::testing::AssertionResult globallyAt(const fk_Model& m, const fk_Vector& position, const fk_Vector& direction,
                                      const fk_Vector& up) {
    const ::testing::AssertionResult p = vectorsNear(m.getGlobalPosition(), position);
    if (!p) return ::testing::AssertionFailure() << "global position " << p.message();
    const ::testing::AssertionResult d = vectorsNear(m.getGlobalDirection(), direction);
    if (!d) return ::testing::AssertionFailure() << "global direction " << d.message();
    const ::testing::AssertionResult u = vectorsNear(m.getGlobalUpVector(), up);
    if (!u) return ::testing::AssertionFailure() << "global up " << u.message();
    return ::testing::AssertionSuccess();
}

bool hasChild(const fk_Model& parent, const fk_Model* child) {
    const auto& c = parent.getChildren();
    return std::find(c.begin(), c.end(), child) != c.end();
}

// A at (10, 0, 0) looking along +x, scale 2 (its right is +z). B stored 5 ahead of A and
// turned to A's right; C stored 1 above and 2 ahead of B. Worked out by hand:
//   B: global (20, 0, 0), looking along +z, up +y (its right is -x)
//   C: global (20, 0, 0) + 2 * (1 up, 2 ahead of B) = (20, 2, 4), looking along +z.
struct Chain {
    fk_Model a, b, c;
    Chain() {
        a.glPlaceAt(10, 0, 0);
        a.glVec(1, 0, 0);
        a.setScale(2);
        b.glPlaceAt(0, 0, -5);
        b.glVec(1, 0, 0);
        EXPECT_TRUE(b.setParent(&a, false));
        c.glPlaceAt(0, 1, -2);
        EXPECT_TRUE(c.setParent(&b, false));
    }
};

}   // namespace

TEST(KitModelHierarchy, StoredPlacementCountsInTheParentsFrameWithItsScale) {
    Chain chain;
    EXPECT_TRUE(globallyAt(chain.a, {10, 0, 0}, {1, 0, 0}, {0, 1, 0}));
    EXPECT_TRUE(globallyAt(chain.b, {20, 0, 0}, {0, 0, 1}, {0, 1, 0}));
    EXPECT_TRUE(globallyAt(chain.c, {20, 2, 4}, {0, 0, 1}, {0, 1, 0}));
    // Stored values stay in the parent's frame.
    EXPECT_TRUE(vectorsNear(chain.c.getPosition(), {0, 1, -2}));
    EXPECT_TRUE(vectorsNear(chain.b.getDirection(), {1, 0, 0}));
    EXPECT_EQ(chain.c.getParent(), &chain.b);
    EXPECT_TRUE(hasChild(chain.a, &chain.b));
    EXPECT_TRUE(hasChild(chain.b, &chain.c));

    // Moving the root carries the chain; gl moves of a child go along the parent's axes.
    chain.a.glMoveBy(0, 10, 0);
    EXPECT_TRUE(globallyAt(chain.c, {20, 12, 4}, {0, 0, 1}, {0, 1, 0}));
    chain.c.glMoveBy(1, 0, 0);   // B's right is -x; A's scale doubles the step
    EXPECT_TRUE(globallyAt(chain.c, {18, 12, 4}, {0, 0, 1}, {0, 1, 0}));
    chain.c.loMoveBy(0, 0, -1);   // one ahead of C itself, doubled
    EXPECT_TRUE(globallyAt(chain.c, {18, 12, 6}, {0, 0, 1}, {0, 1, 0}));
}

TEST(KitModelHierarchy, KeepGlobalConvertsIntoTheParentsFrame) {
    Chain chain;
    fk_Model d;
    d.glPlaceAt(0, 5, 0);
    EXPECT_TRUE(d.setParent(&chain.c, true));
    EXPECT_TRUE(globallyAt(d, {0, 5, 0}, {0, 0, -1}, {0, 1, 0}));
    // (0, 5, 0) - (20, 2, 4) = (-20, 3, -4) along C's right (-x), up (+y) and back (-z),
    // divided by the chain's scale 2.
    EXPECT_TRUE(vectorsNear(d.getPosition(), {10, 1.5, 2}));
    EXPECT_TRUE(vectorsNear(d.getDirection(), {0, 0, 1}));

    // It follows its parent from then on.
    chain.c.glMoveBy(0, 0, 1);   // one back along B's axes: -2 in z
    EXPECT_TRUE(globallyAt(d, {0, 5, -2}, {0, 0, -1}, {0, 1, 0}));

    // Re-parenting with keepGlobal true again keeps it in place.
    EXPECT_TRUE(d.setParent(&chain.a, true));
    EXPECT_TRUE(globallyAt(d, {0, 5, -2}, {0, 0, -1}, {0, 1, 0}));
    EXPECT_FALSE(hasChild(chain.c, &d));
    EXPECT_TRUE(hasChild(chain.a, &d));
}

TEST(KitModelHierarchy, GlOperationsOfAChildWorkInItsParentsFrame) {
    Chain chain;
    fk_Model d;
    d.setParent(&chain.a, false);
    EXPECT_TRUE(d.glFocus(0, 0, -10));   // ahead of A: along +x in the world
    EXPECT_TRUE(globallyAt(d, {10, 0, 0}, {1, 0, 0}, {0, 1, 0}));
    EXPECT_TRUE(d.glVec(1, 0, 0));   // A's right: +z in the world
    EXPECT_TRUE(globallyAt(d, {10, 0, 0}, {0, 0, 1}, {0, 1, 0}));
    EXPECT_TRUE(d.glUpvec(0, 0, 1));   // A's back: -x in the world
    EXPECT_TRUE(globallyAt(d, {10, 0, 0}, {0, 0, 1}, {-1, 0, 0}));
    EXPECT_TRUE(d.glPlaceAt(0, 3, 0));   // A's up, scaled by A
    EXPECT_TRUE(vectorsNear(d.getGlobalPosition(), {10, 6, 0}));
}

TEST(KitModelHierarchy, WithoutKeepGlobalTheStoredValuesStay) {
    Chain chain;
    fk_Model d;
    d.glPlaceAt(1, 0, 0);
    d.glVec(0, 1, 0);
    EXPECT_TRUE(d.setParent(&chain.b, false));
    EXPECT_TRUE(vectorsNear(d.getPosition(), {1, 0, 0}));
    // One to B's right (-x), doubled; looking along B's up, its up (stored back, as pitching
    // up from the default leaves it) against B's direction.
    EXPECT_TRUE(globallyAt(d, {18, 0, 0}, {0, 1, 0}, {0, 0, -1}));
    // Moving to another parent keeps the stored values too.
    EXPECT_TRUE(d.setParent(&chain.a, false));
    EXPECT_TRUE(vectorsNear(d.getPosition(), {1, 0, 0}));
    EXPECT_TRUE(globallyAt(d, {10, 0, 2}, {0, 1, 0}, {-1, 0, 0}));
}

TEST(KitModelHierarchy, ClearParentKeepsGlobalOrStoredPlacement) {
    {
        Chain chain;
        chain.c.clearParent(true);
        EXPECT_EQ(chain.c.getParent(), nullptr);
        EXPECT_FALSE(hasChild(chain.b, &chain.c));
        EXPECT_TRUE(globallyAt(chain.c, {20, 2, 4}, {0, 0, 1}, {0, 1, 0}));
        EXPECT_TRUE(vectorsNear(chain.c.getPosition(), {20, 2, 4}));
    }
    {
        Chain chain;
        chain.c.clearParent(false);
        EXPECT_TRUE(globallyAt(chain.c, {0, 1, -2}, {0, 0, -1}, {0, 1, 0}));
    }
    {
        Chain chain;
        EXPECT_TRUE(chain.b.setParent(nullptr, true));   // no parent is clearing it
        EXPECT_EQ(chain.b.getParent(), nullptr);
        EXPECT_TRUE(globallyAt(chain.b, {20, 0, 0}, {0, 0, 1}, {0, 1, 0}));
    }
}

TEST(KitModelHierarchy, CyclesAreRefusedAndChangeNothing) {
    Chain chain;
    EXPECT_FALSE(chain.a.setParent(&chain.c, true));
    EXPECT_FALSE(chain.a.setParent(&chain.b, false));
    EXPECT_FALSE(chain.b.setParent(&chain.c, true));
    EXPECT_FALSE(chain.c.setParent(&chain.c, false));
    EXPECT_EQ(chain.a.getParent(), nullptr);
    EXPECT_EQ(chain.b.getParent(), &chain.a);
    EXPECT_EQ(chain.c.getParent(), &chain.b);
    EXPECT_EQ(chain.a.getChildren().size(), 1u);
    EXPECT_EQ(chain.b.getChildren().size(), 1u);
    EXPECT_TRUE(globallyAt(chain.a, {10, 0, 0}, {1, 0, 0}, {0, 1, 0}));
    EXPECT_TRUE(globallyAt(chain.c, {20, 2, 4}, {0, 0, 1}, {0, 1, 0}));
    // Setting the same parent again lists the child once.
    EXPECT_TRUE(chain.c.setParent(&chain.b, true));
    EXPECT_EQ(chain.b.getChildren().size(), 1u);
}

TEST(KitModelHierarchy, DestroyedParentLeavesChildrenWhereTheyWere) {
    fk_Model a;
    a.glPlaceAt(10, 0, 0);
    a.glVec(1, 0, 0);
    a.setScale(2);
    auto b = std::make_unique<fk_Model>();
    b->glPlaceAt(0, 0, -5);
    b->glVec(1, 0, 0);
    b->setParent(&a, false);
    fk_Model c1, c2;
    c1.glPlaceAt(0, 1, -2);
    c1.setParent(b.get(), false);
    c2.setParent(b.get(), false);

    b.reset();
    EXPECT_TRUE(a.getChildren().empty());
    for (const fk_Model* c : {&c1, &c2}) EXPECT_EQ(c->getParent(), nullptr);
    EXPECT_TRUE(globallyAt(c1, {20, 2, 4}, {0, 0, 1}, {0, 1, 0}));
    EXPECT_TRUE(globallyAt(c2, {20, 0, 0}, {0, 0, 1}, {0, 1, 0}));

    // A child destroyed first leaves its parent's list.
    {
        fk_Model shortLived;
        shortLived.setParent(&c1, false);
        EXPECT_EQ(c1.getChildren().size(), 1u);
    }
    EXPECT_TRUE(c1.getChildren().empty());
}

TEST(KitModelHierarchy, GlobalMatrixIsColumnMajorWithScale) {
    Chain chain;
    struct Case {
        const fk_Model* model;
        fk_Vector local, global;
    };
    const Case cases[] = {
        {&chain.a, {0, 0, 0}, {10, 0, 0}},  {&chain.a, {0, 0, -1}, {12, 0, 0}},   // one ahead, scaled by 2
        {&chain.a, {1, 0, 0}, {10, 0, 2}},                                        // one right
        {&chain.c, {0, 0, 0}, {20, 2, 4}},  {&chain.c, {1, 0, 0}, {18, 2, 4}},    // C's right is -x
        {&chain.c, {0, 1, -1}, {20, 4, 6}},
    };
    for (const Case& c : cases) {
        double m[16];
        std::fill(m, m + 16, -99.0);
        c.model->getGlobalMatrix(m);
        const fk_Vector mapped(m[0] * c.local.x + m[4] * c.local.y + m[8] * c.local.z + m[12],
                               m[1] * c.local.x + m[5] * c.local.y + m[9] * c.local.z + m[13],
                               m[2] * c.local.x + m[6] * c.local.y + m[10] * c.local.z + m[14]);
        EXPECT_TRUE(vectorsNear(mapped, c.global));
        EXPECT_EQ(m[3], 0.0);
        EXPECT_EQ(m[7], 0.0);
        EXPECT_EQ(m[11], 0.0);
        EXPECT_EQ(m[15], 1.0);
    }
}

TEST(KitModelHierarchy, ReparentingWithKeepGlobalNeverMovesAModel) {
    // Random placements and uniform scales, a fixed seed: hanging a model under any other model
    // of a chain and taking it off again, both with keepGlobal true, leaves it where it was.
    std::mt19937 random(20261215);
    std::uniform_real_distribution<double> coordinate(-50.0, 50.0), factor(0.2, 3.0);
    auto place = [&](fk_Model& m) {
        m.glPlaceAt(coordinate(random), coordinate(random), coordinate(random));
        m.glVec(coordinate(random), coordinate(random), coordinate(random));
        m.glUpvec(coordinate(random), coordinate(random), coordinate(random));
        m.setScale(factor(random));
    };
    for (int round = 0; round < 50; ++round) {
        fk_Model chain[4], mover;
        for (int i = 0; i < 4; ++i) {
            place(chain[i]);
            if (i > 0) chain[i].setParent(&chain[i - 1], false);
        }
        place(mover);
        const fk_Vector position = mover.getGlobalPosition(), direction = mover.getGlobalDirection(),
                        up = mover.getGlobalUpVector();
        for (fk_Model& parent : chain) {
            ASSERT_TRUE(mover.setParent(&parent, true));
            EXPECT_TRUE(globallyAt(mover, position, direction, up));
        }
        mover.clearParent(true);
        EXPECT_TRUE(globallyAt(mover, position, direction, up));
        EXPECT_TRUE(vectorsNear(mover.getPosition(), position));
    }
}
