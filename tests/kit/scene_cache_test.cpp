// The global placement that a model keeps between queries, and the one-pass setting of both
// axes, against the plain operations they stand for.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "kit/scene/model.h"
#include "tests/kit/math_expect.h"

namespace {

// A root, a middle model and a leaf, placed, turned and scaled off every default.
struct Chain {
    // "other" starts outside the chain; cases use it as a new parent for root or middle.
    fk_Model root, middle, leaf, other;
    Chain() {
        root.glPlaceAt(10, -2, 3);
        root.glVec(1, 0.2, -0.5);
        root.setScale(1.5, 2, 0.5);
        middle.glPlaceAt(0, 1, -4);
        middle.glVec(0.3, 0, -1);
        middle.glUpvec(0.2, 1, 0);
        leaf.glPlaceAt(2, 0.5, -1);
        leaf.glVec(0, -0.4, -1);
        leaf.setScale(3);
        other.glPlaceAt(-5, 5, 0);
        other.glVec(0, 0, 1);
        // Judging by the test's cases, false keeps the child's local values so its global
        // placement moves, and true keeps it where it is.
        middle.setParent(&root, false);
        leaf.setParent(&middle, false);
    }
};

// The global placement worked out from scratch: a copy of the model's chain built anew, whose
// models have never been asked.
struct Fresh {
    // Copies are built from the topmost ancestor down, so each copy's parent exists before
    // setParent. Values are set while the copy has no parent and then kept as local values by
    // setParent(..., false), as in Chain.
    std::unique_ptr<fk_Model> models[4];
    const fk_Model* top = nullptr;
    explicit Fresh(const fk_Model& model) {
        const fk_Model* chain[4] = {};
        int n = 0;
        // Walks at most four models up from the given one, which covers the deepest chain used
        // here: other, root, middle, leaf.
        for (const fk_Model* m = &model; m != nullptr && n < 4; m = m->getParent()) chain[n++] = m;
        for (int i = n - 1; i >= 0; --i) {
            models[i] = std::make_unique<fk_Model>();
            fk_Model& copy = *models[i];
            const fk_Model& original = *chain[i];
            copy.glPlaceAt(original.getPosition());
            copy.glVec(original.getDirection());
            copy.glUpvec(original.getUpVector());
            copy.setScale(original.getScale(0), original.getScale(1), original.getScale(2));
            if (i + 1 < n) copy.setParent(models[i + 1].get(), false);
        }
        top = models[0].get();
    }
};

::testing::AssertionResult placedAsFresh(const fk_Model& model) {
    // Compares global position, direction and up vector, then all 16 matrix entries, to within
    // 1e-12, and returns the first difference found.
    const Fresh fresh(model);
    const fk_Model& expected = *fresh.top;
    for (const auto& check : {std::make_pair(model.getGlobalPosition(), expected.getGlobalPosition()),
                              std::make_pair(model.getGlobalDirection(), expected.getGlobalDirection()),
                              std::make_pair(model.getGlobalUpVector(), expected.getGlobalUpVector())}) {
        const ::testing::AssertionResult near = vectorsNear(check.first, check.second, 1e-12);
        if (!near) return near;
    }
    double matrix[16], expectedMatrix[16];
    model.getGlobalMatrix(matrix);
    expected.getGlobalMatrix(expectedMatrix);
    for (int i = 0; i < 16; ++i) {
        if (std::fabs(matrix[i] - expectedMatrix[i]) > 1e-12)
            return ::testing::AssertionFailure()
                   << "matrix entry " << i << " is " << matrix[i] << ", not " << expectedMatrix[i];
    }
    return ::testing::AssertionSuccess();
}

// Asks every model for its global matrix and position, so cached values exist before a change and
// the test then shows they are refreshed.
void askEverything(const Chain& c) {
    for (const fk_Model* m : {&c.root, &c.middle, &c.leaf, &c.other}) {
        double matrix[16];
        m->getGlobalMatrix(matrix);
        (void)m->getGlobalPosition();
    }
}

}   // namespace

TEST(KitModelGlobalCache, EveryChangeReachesTheDescendantsAskedBefore) {
    using Change = std::function<void(Chain&)>;
    const struct {
        const char* what;
        Change change;
        // False only in the two "staying put" cases, where keeping the global placement means the
        // leaf must not move.
        bool leafMoves = true;
    } changes[] = {
        {"root glPlaceAt", [](Chain& c) { c.root.glPlaceAt(1, 2, 3); }},
        {"root glMoveBy", [](Chain& c) { c.root.glMoveBy(0, 0, -7); }},
        {"root glVec", [](Chain& c) { c.root.glVec(0, 1, 1); }},
        {"root glUpvec", [](Chain& c) { c.root.glUpvec(1, 1, 0); }},
        {"root glVecUpvec",
         [](Chain& c) {
             c.root.glVecUpvec({0, 0, 1}, {1, 0, 0});
         }},
        {"root glFocus", [](Chain& c) { c.root.glFocus(0, 0, 0); }},
        {"root loMoveBy", [](Chain& c) { c.root.loMoveBy(1, 0, -2); }},
        {"root loFocus", [](Chain& c) { c.root.loFocus(0, 0, 1); }},
        {"root setScale", [](Chain& c) { c.root.setScale(0.25, 4, 1); }},
        {"middle glPlaceAt", [](Chain& c) { c.middle.glPlaceAt(0, 0, 0); }},
        {"middle glVecUpvec",
         [](Chain& c) {
             c.middle.glVecUpvec({1, 0, 0}, {0, 0, 1});
         }},
        {"middle setScale", [](Chain& c) { c.middle.setScale(2); }},
        {"root gets a parent", [](Chain& c) { c.root.setParent(&c.other, false); }},
        {"root gets a parent, staying put", [](Chain& c) { c.root.setParent(&c.other, true); }, false},
        {"middle moves to another parent", [](Chain& c) { c.middle.setParent(&c.other, false); }},
        {"middle leaves its parent", [](Chain& c) { c.middle.clearParent(false); }},
        {"leaf leaves its parent, staying put", [](Chain& c) { c.leaf.clearParent(true); }, false},
        {"the other model changes after becoming the root's parent",
         [](Chain& c) {
             c.root.setParent(&c.other, false);
             askEverything(c);
             c.other.glMoveBy(3, 3, 3);
             c.other.glVec(1, 0, 0);
         }},
        {"two changes between questions",
         [](Chain& c) {
             c.middle.glMoveBy(1, 1, 1);
             askEverything(c);
             c.root.glVec(-1, 0, 0);
             c.leaf.glPlaceAt(0, 0, -9);
         }},
    };
    for (const auto& c : changes) {
        // Each case gets a new chain, asks for everything once, applies the change, then checks
        // all three chained models against fresh copies.
        Chain chain;
        askEverything(chain);
        const fk_Vector before = chain.leaf.getGlobalPosition();
        c.change(chain);
        EXPECT_TRUE(placedAsFresh(chain.leaf)) << c.what;
        EXPECT_TRUE(placedAsFresh(chain.middle)) << c.what;
        EXPECT_TRUE(placedAsFresh(chain.root)) << c.what;
        // The leaf counts as moved when its global position differs from before by more than 1e-6;
        // this must match leafMoves.
        EXPECT_EQ(!vectorsNear(chain.leaf.getGlobalPosition(), before, 1e-6), c.leafMoves) << c.what;
    }
}

TEST(KitModelGlobalCache, RefusedCallsAndADestroyedParentKeepItRight) {
    Chain chain;
    askEverything(chain);
    // Refused calls return false: scale 0, a zero direction, and making root a child of its own
    // descendant. The leaf's cached placement must still be right afterwards.
    EXPECT_FALSE(chain.root.setScale(0));
    EXPECT_FALSE(chain.root.glVec(0, 0, 0));
    EXPECT_FALSE(chain.root.setParent(&chain.leaf, false));
    EXPECT_TRUE(placedAsFresh(chain.leaf));

    // Children of a destroyed model keep their global placement, then follow their own changes.
    fk_Model top;
    auto middle = std::make_unique<fk_Model>();
    fk_Model leaf;
    top.glPlaceAt(1, 2, 3);
    middle->glPlaceAt(0, 0, -5);
    middle->setScale(2);
    leaf.glPlaceAt(1, 0, 0);
    middle->setParent(&top, false);
    leaf.setParent(middle.get(), false);
    const fk_Vector where = leaf.getGlobalPosition();
    // The expected point is top's (1,2,3), plus middle's (0,0,-5), plus leaf's (1,0,0) doubled by
    // middle's scale 2: (3,2,-2).
    EXPECT_TRUE(vectorsNear(where, {3, 2, -2}, 1e-12));
    // Destroying the middle model leaves the leaf without a parent but at the same global
    // position; top's later move no longer reaches it, while the leaf's own move does.
    middle.reset();
    EXPECT_EQ(leaf.getParent(), nullptr);
    EXPECT_TRUE(vectorsNear(leaf.getGlobalPosition(), where, 1e-12));
    top.glMoveBy(10, 0, 0);
    EXPECT_TRUE(vectorsNear(leaf.getGlobalPosition(), where, 1e-12));
    leaf.glMoveBy(0, 1, 0);
    EXPECT_TRUE(vectorsNear(leaf.getGlobalPosition(), where + fk_Vector(0, 1, 0), 1e-12));
}

TEST(KitModelVecUpvec, SameAsGlVecThenGlUpvecRefusalsIncluded) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* what;
        fk_Vector direction, up;
    } cases[] = {
        {"both taken", {1, 2, -3}, {0, 1, 0}},
        {"up made perpendicular", {0, 0, -1}, {0.5, 1, 3}},
        {"unnormalised", {0, 1e-3, 0}, {0, 0, 4e3}},
        {"zero direction", {0, 0, 0}, {1, 0, 0}},
        {"zero direction, up refused too", {0, 0, 0}, {0, 0, -1}},
        {"infinite direction", {inf, 0, 0}, {0, 1, 0}},
        {"zero up", {1, 0, 0}, {0, 0, 0}},
        {"up along the new direction", {1, 0, 0}, {-2, 0, 0}},
        {"up along the new direction within the limit", {1, 0, 0}, {1, 1e-9, 0}},
        {"NaN up", {1, 0, 0}, {0, nan, 0}},
        {"new direction along the old up, up refused", {0, 1, 0}, {0, 0, 0}},
        {"new direction against the old up, up refused", {0, -1, 0}, {0, 1, 0}},
    };
    for (const auto& c : cases) {
        fk_Model fused, plain;
        // Both models start from the same orientation off the default, so a refused call leaves a
        // distinctive state to compare.
        for (fk_Model* m : {&fused, &plain}) {
            m->glVec(0.2, 0.1, -1);
            m->glUpvec(0.3, 1, 0);
        }
        const bool plainVec = plain.glVec(c.direction);
        const bool plainUp = plain.glUpvec(c.up);
        // The fused call must succeed only when both plain calls succeed, and leave the same
        // direction and up vector even when one or both are refused.
        EXPECT_EQ(fused.glVecUpvec(c.direction, c.up), plainVec && plainUp) << c.what;
        const fk_Vector d = fused.getDirection(), u = fused.getUpVector();
        const fk_Vector pd = plain.getDirection(), pu = plain.getUpVector();
        // The same arithmetic: equal to the last bit.
        EXPECT_EQ(d.x, pd.x) << c.what;
        EXPECT_EQ(d.y, pd.y) << c.what;
        EXPECT_EQ(d.z, pd.z) << c.what;
        EXPECT_EQ(u.x, pu.x) << c.what;
        EXPECT_EQ(u.y, pu.y) << c.what;
        EXPECT_EQ(u.z, pu.z) << c.what;
    }
}
