#include "game/hit_box.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "kit/scene/model.h"
#include "tests/kit/math_expect.h"

namespace {

// Two 10 x 10 x 10 boxes on their own models: "self" is the box the tests are called on.
struct TwoBoxes {
    fk_Model selfModel, otherModel;
    HitBox self, other;
    TwoBoxes() {
        self.setSize(10, 10, 10);
        other.setSize(10, 10, 10);
        self.setModel(&selfModel);
        other.setModel(&otherModel);
    }
};

TEST(HitBox, StartsEmptyAndFollowsItsModel) {
    HitBox box;
    EXPECT_EQ(box.getSeparatingAxis(), -1);
    EXPECT_FALSE(box.updateFromModel());
    EXPECT_TRUE(vectorsNear(box.getCenter(), {0, 0, 0}));

    fk_Model model;
    model.glPlaceAt(1, 2, 3);
    box.setModel(&model);
    ASSERT_TRUE(box.updateFromModel());
    EXPECT_TRUE(vectorsNear(box.getCenter(), {1, 2, 3}));
    EXPECT_TRUE(vectorsNear(box.getAxis(0), {-1, 0, 0}));   // up x direction of an unturned model
    EXPECT_TRUE(vectorsNear(box.getAxis(1), {0, 1, 0}));
    EXPECT_TRUE(vectorsNear(box.getAxis(2), {0, 0, -1}));

    box.setSize(4, 6, 8);
    EXPECT_EQ(box.getHalfSize(0), 2);
    EXPECT_EQ(box.getHalfSize(1), 3);
    EXPECT_EQ(box.getHalfSize(2), 4);
}

struct ApartCase {
    double apart;
    bool overlap;
    int separatingAxis;
};

// Centres along x: 9 and 10 overlap (equal sums do not separate), 10.5 separates on axis 0.
TEST(HitBox, OverlapOfUnturnedBoxesAlongX) {
    const ApartCase cases[] = {{9, true, -1}, {10, true, -1}, {10.5, false, 0}, {-10.5, false, 0}};
    for (const ApartCase& c : cases) {
        SCOPED_TRACE(c.apart);
        TwoBoxes b;
        b.otherModel.glPlaceAt(c.apart, 0, 0);
        fk_Vector out(7, 7, 7);
        EXPECT_EQ(b.self.overlaps(&b.other, &out), c.overlap);
        EXPECT_EQ(b.self.getSeparatingAxis(), c.separatingAxis);
        if (c.overlap) {
            EXPECT_TRUE(vectorsNear(out, {0, 0, 0}));   // no remembered axis yet
        } else {
            EXPECT_TRUE(vectorsNear(out, {7, 7, 7}));   // not written
            EXPECT_TRUE(vectorsNear(b.self.getAxisOverlap(0), {0, 0, 0}));
        }
    }
}

// After a separation on axis 0, an overlap of one unit reports that axis's overlap, pointing
// from the other box toward this one.
TEST(HitBox, OverlapReportsTheRememberedAxis) {
    TwoBoxes b;
    b.selfModel.glPlaceAt(10.5, 0, 0);
    fk_Vector out;
    ASSERT_FALSE(b.self.overlaps(&b.other, &out));
    ASSERT_EQ(b.self.getSeparatingAxis(), 0);

    b.selfModel.glPlaceAt(9, 0, 0);
    ASSERT_TRUE(b.self.overlaps(&b.other, &out));
    EXPECT_TRUE(vectorsNear(out, {1 + 1e-8, 0, 0}, 1e-12));
    EXPECT_EQ(b.self.getSeparatingAxis(), 0);   // an overlap leaves the memory alone

    // The memory belongs to the box the test is called on: the other box has none.
    fk_Vector otherOut(5, 5, 5);
    ASSERT_TRUE(b.other.overlaps(&b.self, &otherOut));
    EXPECT_EQ(b.other.getSeparatingAxis(), -1);
    EXPECT_TRUE(vectorsNear(otherOut, {0, 0, 0}));

    // A copy carries the memory and the model with it.
    HitBox copy = b.self;
    EXPECT_EQ(copy.getSeparatingAxis(), 0);
    EXPECT_EQ(copy.getModel(), &b.selfModel);
}

// Axes in the order of the table: a separation above, behind or diagonally picks the first
// axis that separates, and the vector recorded for a cross axis of parallel edges is about zero.
TEST(HitBox, SeparatingAxisOrder) {
    struct Case {
        fk_Vector other;
        double otherHead;   // turn of the other box about y
        int axis;
    };
    const Case cases[] = {
        {{0, 11, 0}, 0.0, 1},
        {{0, 0, -12}, 0.0, 2},
        {{0, 0, 12}, 0.0, 2},
        // Turned 45 degrees and placed diagonally: this box's faces still overlap along x, y, z
        // but the other box's direction axis separates them.
        {{9.2, 0, 9.2}, M_PI / 4, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.axis);
        TwoBoxes b;
        b.otherModel.glPlaceAt(c.other);
        if (c.otherHead != 0.0) b.otherModel.glVec(-std::sin(c.otherHead), 0, -std::cos(c.otherHead));
        fk_Vector out;
        EXPECT_FALSE(b.self.overlaps(&b.other, &out));
        EXPECT_EQ(b.self.getSeparatingAxis(), c.axis);
    }

    // Same up vector: axis 10 (up x up) is zero and never separates; its overlap is about zero.
    TwoBoxes b;
    b.otherModel.glPlaceAt(3, 0, 0);
    b.otherModel.glVec(-1, 0, -1);
    fk_Vector out;
    ASSERT_TRUE(b.self.overlaps(&b.other, &out));
    EXPECT_LT(b.self.getAxisOverlap(10).length(), 1e-7);
}

// Whether any point of a grid over other's box lies inside self's box: a slow check of the
// answer that needs no separating axes.
bool samplesMeet(HitBox& self, HitBox& other) {
    self.updateFromModel();
    other.updateFromModel();
    const int n = 24;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j)
            for (int k = 0; k <= n; ++k) {
                const double f[3] = {2.0 * i / n - 1, 2.0 * j / n - 1, 2.0 * k / n - 1};
                fk_Vector p = other.getCenter();
                for (int a = 0; a < 3; ++a) p += other.getAxis(a) * (f[a] * other.getHalfSize(a));
                const fk_Vector d = p - self.getCenter();
                bool inside = true;
                for (int a = 0; a < 3; ++a) inside = inside && std::fabs(d.dot(self.getAxis(a))) <= self.getHalfSize(a);
                if (inside) return true;
            }
    return false;
}

// A box turned about two axes beside this box's upper right edge: every face axis sees an
// overlap, and an edge-by-edge axis (this box's direction x the other's side axis) separates.
TEST(HitBox, CrossAxisSeparatesEdgeToEdge) {
    TwoBoxes b;
    b.otherModel.glVec(-1, -1, -1);
    ASSERT_TRUE(b.otherModel.glUpvec(1, 1, 0));
    b.otherModel.glPlaceAt(10.5, 10.5, 0);
    fk_Vector out;
    EXPECT_FALSE(b.self.overlaps(&b.other, &out));
    EXPECT_EQ(b.self.getSeparatingAxis(), 12);
    EXPECT_FALSE(samplesMeet(b.self, b.other));

    b.otherModel.glPlaceAt(8, 8, 0);
    EXPECT_TRUE(b.self.overlaps(&b.other, &out));
    EXPECT_TRUE(samplesMeet(b.self, b.other));
}

struct SweepCase {
    double start;   // other box's x before the sweep (this box at 0)
    double move;    // along +x
    bool hit;
    fk_Vector out;   // expected out (pre-filled with 7s)
};

// The other box starts on the far -x side and sweeps toward +x; the first overlapping step ends
// the sweep and out adds the untravelled rest.
TEST(HitBox, SweepInUnitSteps) {
    const SweepCase cases[] = {
        // First overlap at distance 2 (centre -10 apart): overlap vector of axis 0 (which the
        // initial separation set) is 1e-8 along +x, plus 0.5 of untravelled movement.
        {-12.0, 2.5, true, {1e-8 + 0.5, 0, 0}},
        // Length 0.5: one test at the full movement, nothing added.
        {-10.4, 0.5, true, {1e-8 + 0.1, 0, 0}},
        // Never reaches: the last test at the full move finds nothing.
        {-20.0, 3.0, false, {7, 7, 7}},
        // Reaches only at the full move 3.6 (the steps at 1, 2, 3 are short): nothing added.
        {-13.5, 3.6, true, {1e-8 + 0.1, 0, 0}},
    };
    for (const SweepCase& c : cases) {
        SCOPED_TRACE(c.start);
        TwoBoxes b;
        b.otherModel.glPlaceAt(c.start, 0, 0);
        fk_Vector out(7, 7, 7);
        ASSERT_FALSE(b.self.overlaps(&b.other, &out));   // remembers axis 0
        out.set(7, 7, 7);
        const fk_Vector move(c.move, 0, 0);
        EXPECT_EQ(b.self.sweepTest(&b.other, &move, &out), c.hit);
        EXPECT_TRUE(vectorsNear(out, c.out, 1e-9));
        // The model is put back (moving there and back is not bit-exact).
        EXPECT_TRUE(vectorsNear(b.otherModel.getPosition(), {c.start, 0, 0}, 1e-9));
    }
}

TEST(HitBox, SweepWithZeroMoveIsAPlainOverlap) {
    TwoBoxes b;
    b.otherModel.glPlaceAt(9, 0, 0);
    const fk_Vector zero;
    fk_Vector out(7, 7, 7);
    EXPECT_TRUE(b.self.sweepTest(&b.other, &zero, &out));
    EXPECT_TRUE(vectorsNear(out, {0, 0, 0}));
    EXPECT_EQ(b.otherModel.getPosition().x, 9.0);   // not moved at all
}

// The push-back of a sweep moves the other box to the first overlap and out again: a caller
// that subtracts out from the move ends just clear of this box.
TEST(HitBox, PushBackClearsTheBox) {
    TwoBoxes b;
    b.otherModel.glPlaceAt(-15, 0, 0);
    fk_Vector out;
    ASSERT_FALSE(b.self.overlaps(&b.other, &out));
    const fk_Vector move(8, 0, 0);
    ASSERT_TRUE(b.self.sweepTest(&b.other, &move, &out));
    const fk_Vector moved = move - out;
    EXPECT_NEAR(-15 + moved.x, -10 - 1e-8, 1e-9);
    b.otherModel.glMoveBy(moved);
    EXPECT_FALSE(b.self.overlaps(&b.other, &out));   // clear by 1e-8
    b.otherModel.glMoveBy(2e-8, 0, 0);
    EXPECT_TRUE(b.self.overlaps(&b.other, &out));
}

TEST(HitBox, RefusedSweeps) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const fk_Vector moves[] = {{9007199254740992.0, 0, 0}, {1e300, 0, 0}, {inf, 0, 0}, {0, nan, 0}};
    for (const fk_Vector& move : moves) {
        TwoBoxes b;
        b.otherModel.glPlaceAt(-12, 0, 0);
        fk_Vector out(7, 7, 7);
        EXPECT_FALSE(b.self.sweepTest(&b.other, &move, &out));
        EXPECT_TRUE(vectorsNear(out, {7, 7, 7}));
        EXPECT_TRUE(vectorsNear(b.otherModel.getPosition(), {-12, 0, 0}, 0));
    }

    // A box without a model answers false at once and leaves out untouched.
    HitBox lonely;
    lonely.setSize(10, 10, 10);
    TwoBoxes b;
    const fk_Vector move(3, 0, 0);
    fk_Vector out(7, 7, 7);
    EXPECT_FALSE(lonely.sweepTest(&b.other, &move, &out));
    EXPECT_TRUE(vectorsNear(out, {7, 7, 7}));
    // Neither box with a model: no overlap.
    HitBox alsoLonely;
    EXPECT_FALSE(lonely.overlaps(&alsoLonely, &out));
}

}   // namespace
