// The box test and the swept test against a plain reference written here, compared bit for bit
// on a table of box pairs: every answer, contact vector, remembered axis and recorded overlap
// must come out exactly as the straightforward separating-axis test gives them, so that any
// rearrangement of the arithmetic that changes a single rounding fails.
#include "game/hit_box.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "kit/scene/model.h"

namespace {

// --- the reference: plain arithmetic on three doubles, each operation in reading order ---

struct V3 {
    double x, y, z;
};

V3 of(const fk_Vector& v) { return {v.x, v.y, v.z}; }
V3 plus(const V3& a, const V3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 minus(const V3& a, const V3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 times(const V3& a, double s) { return {a.x * s, a.y * s, a.z * s}; }
V3 over(const V3& a, double s) { return {a.x / s, a.y / s, a.z / s}; }
V3 negated(const V3& a) { return {-a.x, -a.y, -a.z}; }
double dot(const V3& a, const V3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 cross(const V3& a, const V3& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double norm(const V3& a) { return std::sqrt(dot(a, a)); }

// What the reference saw, so that a table can show it reaches every case it is meant to.
struct Coverage {
    int separatedOn[HitBox::kTestAxes] = {};
    int touching = 0;          // r == d exactly on some axis, which does not separate
    int zeroCross = 0;         // a cross axis too short to normalise
    int rememberedCross = 0;   // an overlap that reported a cross axis's recorded vector
    int rememberedFace = 0;    // the same for a face axis
    int sweepHits = 0, sweepMisses = 0;
};

// One box as the reference keeps it.
struct RefBox {
    fk_Model* model = nullptr;
    double half[3] = {0, 0, 0};
    V3 center{0, 0, 0};
    V3 axis[3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    int separating = -1;
    V3 recorded[HitBox::kTestAxes] = {};

    bool refresh() {
        if (model == nullptr) return false;
        center = of(model->getGlobalPosition());
        axis[2] = of(model->getGlobalDirection());
        axis[1] = of(model->getGlobalUpVector());
        axis[0] = cross(axis[1], axis[2]);
        return true;
    }
};

bool refOverlaps(RefBox& self, RefBox& other, V3* out, Coverage& seen) {
    const bool otherFollows = other.refresh();
    const bool selfFollows = self.refresh();
    if (!otherFollows && !selfFollows) return false;
    V3 h[3], g[3];
    for (int k = 0; k < 3; ++k) {
        h[k] = times(self.axis[k], self.half[k]);
        g[k] = times(other.axis[k], other.half[k]);
    }
    const V3 D = minus(self.center, other.center);
    for (int index = 0; index < HitBox::kTestAxes; ++index) {
        V3 L;
        double r;
        bool crossAxis = false;
        if (index < 3) {
            L = self.axis[index];
            r = norm(h[index]) + (std::fabs(dot(L, g[0])) + std::fabs(dot(L, g[1])) + std::fabs(dot(L, g[2])));
        } else if (index < 6) {
            L = other.axis[index - 3];
            r = (std::fabs(dot(L, h[0])) + std::fabs(dot(L, h[1])) + std::fabs(dot(L, h[2]))) + norm(g[index - 3]);
        } else {
            crossAxis = true;
            const int i = (index - 6) / 3, j = (index - 6) % 3;
            L = cross(self.axis[i], other.axis[j]);
            // The two edges of each box that do not run along the axis's own edge.
            double rSelf = 0.0, rOther = 0.0;
            bool firstSelf = true, firstOther = true;
            for (int m = 0; m < 3; ++m) {
                if (m != i) {
                    const double p = std::fabs(dot(L, h[m]));
                    rSelf = firstSelf ? p : rSelf + p;
                    firstSelf = false;
                }
                if (m != j) {
                    const double p = std::fabs(dot(L, g[m]));
                    rOther = firstOther ? p : rOther + p;
                    firstOther = false;
                }
            }
            r = rSelf + rOther;
        }
        const double along = dot(L, D);
        const double d = std::fabs(along);
        if (r < d) {
            self.separating = index;
            self.recorded[index] = {0, 0, 0};
            ++seen.separatedOn[index];
            return false;
        }
        if (r == d) ++seen.touching;
        V3 unit = L;
        if (crossAxis) {
            const double squared = dot(L, L);
            if (squared < 1e-12) {
                ++seen.zeroCross;
            } else {
                unit = over(L, std::sqrt(squared));
            }
        }
        V3 overlap = times(unit, r - d + 1e-8);
        if (along < 0.0) overlap = negated(overlap);
        self.recorded[index] = overlap;
    }
    if (self.separating < 0) {
        *out = {0, 0, 0};
    } else {
        *out = self.recorded[self.separating];
        ++(self.separating < 6 ? seen.rememberedFace : seen.rememberedCross);
    }
    return true;
}

bool refMovedOverlaps(RefBox& self, RefBox& other, const V3& offset, V3* out, Coverage& seen) {
    other.model->glMoveBy(offset.x, offset.y, offset.z);
    const bool hit = refOverlaps(self, other, out, seen);
    other.model->glMoveBy(-offset.x, -offset.y, -offset.z);
    return hit;
}

bool refSweep(RefBox& self, RefBox& other, const V3& move, V3* out, Coverage& seen) {
    if (!self.refresh()) return false;
    if (!std::isfinite(move.x) || !std::isfinite(move.y) || !std::isfinite(move.z)) return false;
    const double len = norm(move);
    if (!(len < 9007199254740992.0)) return false;
    if (len < 1e-8) return refOverlaps(self, other, out, seen);
    if (other.model == nullptr) return false;
    if (len < 1.0) return refMovedOverlaps(self, other, move, out, seen);
    const V3 u = over(move, len);
    V3 travelled{0, 0, 0};
    double left = len;
    while (true) {
        const double remainder = left - 1.0;
        travelled = plus(travelled, times(u, 1.0));
        if (refMovedOverlaps(self, other, travelled, out, seen)) {
            *out = plus(*out, times(u, remainder));
            return true;
        }
        left = remainder;
        if (!(left >= 1.0)) break;
    }
    travelled = plus(travelled, times(u, left));
    return refMovedOverlaps(self, other, travelled, out, seen);
}

// --- bit-for-bit comparison ---

std::uint64_t bitsOf(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

std::string show(const V3& v) {
    char text[160];
    std::snprintf(text, sizeof text, "(%a, %a, %a)", v.x, v.y, v.z);
    return text;
}

bool sameBits(const V3& a, const V3& b) {
    return bitsOf(a.x) == bitsOf(b.x) && bitsOf(a.y) == bitsOf(b.y) && bitsOf(a.z) == bitsOf(b.z);
}

::testing::AssertionResult sameVector(const char* what, const fk_Vector& actual, const V3& expected) {
    if (sameBits(of(actual), expected)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << what << " is " << show(of(actual)) << ", the reference gives "
                                         << show(expected);
}

::testing::AssertionResult sameMemory(const char* who, const HitBox& box, const RefBox& ref) {
    if (box.getSeparatingAxis() != ref.separating)
        return ::testing::AssertionFailure()
               << who << " remembers axis " << box.getSeparatingAxis() << ", the reference " << ref.separating;
    for (int i = 0; i < HitBox::kTestAxes; ++i) {
        const std::string what = std::string(who) + " overlap " + std::to_string(i);
        const ::testing::AssertionResult same = sameVector(what.c_str(), box.getAxisOverlap(i), ref.recorded[i]);
        if (!same) return same;
    }
    const ::testing::AssertionResult centre = sameVector(who, box.getCenter(), ref.center);
    if (!centre) return centre;
    for (int k = 0; k < 3; ++k) {
        const std::string what = std::string(who) + " axis " + std::to_string(k);
        const ::testing::AssertionResult same = sameVector(what.c_str(), box.getAxis(k), ref.axis[k]);
        if (!same) return same;
    }
    return ::testing::AssertionSuccess();
}

// --- a pair of boxes twice: the real ones and the reference's, on models of their own placed
// alike, so that moving the models keeps both in step ---

struct Placement {
    fk_Vector position;
    fk_Vector direction{0, 0, -1};
    fk_Vector up{0, 1, 0};
};

struct BoxPair {
    fk_Vector selfSize, otherSize;   // full extents
    Placement self, other;
    bool otherHasModel = true;
    bool selfUnderTurnedParent = false;   // axes and centre through a parent's turn
};

class Twin {
public:
    explicit Twin(const BoxPair& pair) {
        self_.setSize(pair.selfSize.x, pair.selfSize.y, pair.selfSize.z);
        other_.setSize(pair.otherSize.x, pair.otherSize.y, pair.otherSize.z);
        for (RefBox* ref : {&refSelf_, &refOther_}) {
            const fk_Vector& size = ref == &refSelf_ ? pair.selfSize : pair.otherSize;
            ref->half[0] = size.x / 2.0;
            ref->half[1] = size.y / 2.0;
            ref->half[2] = size.z / 2.0;
        }
        place(selfModel_, refSelfModel_, pair.self);
        place(otherModel_, refOtherModel_, pair.other);
        if (pair.selfUnderTurnedParent) {
            for (fk_Model* m : {&parent_, &refParent_}) {
                m->glPlaceAt(3.25, -1.5, 7.0);
                m->glVecUpvec(fk_Vector(0.6, 0.3, -0.7), fk_Vector(0.2, 1.0, 0.1));
            }
            selfModel_.setParent(&parent_);
            refSelfModel_.setParent(&refParent_);
        }
        self_.setModel(&selfModel_);
        refSelf_.model = &refSelfModel_;
        if (pair.otherHasModel) {
            other_.setModel(&otherModel_);
            refOther_.model = &refOtherModel_;
        }
    }

    // self.overlaps(other), or other.overlaps(self) when reversed.
    ::testing::AssertionResult overlap(bool reversed = false) {
        fk_Vector out(7, 7, 7);
        V3 refOut{7, 7, 7};
        HitBox& a = reversed ? other_ : self_;
        HitBox& b = reversed ? self_ : other_;
        RefBox& ra = reversed ? refOther_ : refSelf_;
        RefBox& rb = reversed ? refSelf_ : refOther_;
        const bool hit = a.overlaps(&b, &out);
        const bool refHit = refOverlaps(ra, rb, &refOut, seen);
        return compare("overlap", hit, refHit, out, refOut);
    }

    ::testing::AssertionResult sweep(const fk_Vector& move) {
        fk_Vector out(7, 7, 7);
        V3 refOut{7, 7, 7};
        const bool hit = self_.sweepTest(&other_, &move, &out);
        const bool refHit = refSweep(refSelf_, refOther_, of(move), &refOut, seen);
        ++(refHit ? seen.sweepHits : seen.sweepMisses);
        ::testing::AssertionResult same = compare("sweep", hit, refHit, out, refOut);
        if (!same) return same;
        // The other box's model was moved there and back the same way.
        return sameVector("other model after the sweep", otherModel_.getPosition(), of(refOtherModel_.getPosition()));
    }

    void placeOther(const fk_Vector& position) {
        otherModel_.glPlaceAt(position);
        refOtherModel_.glPlaceAt(position);
    }

    void turnOther(const fk_Vector& direction, const fk_Vector& up) {
        otherModel_.glVecUpvec(direction, up);
        refOtherModel_.glVecUpvec(direction, up);
    }

    void resizeSelf(const fk_Vector& size) {
        self_.setSize(size.x, size.y, size.z);
        refSelf_.half[0] = size.x / 2.0;
        refSelf_.half[1] = size.y / 2.0;
        refSelf_.half[2] = size.z / 2.0;
    }

    Coverage seen;

private:
    static void place(fk_Model& real, fk_Model& ref, const Placement& p) {
        for (fk_Model* m : {&real, &ref}) {
            m->glPlaceAt(p.position);
            m->glVecUpvec(p.direction, p.up);
        }
    }

    ::testing::AssertionResult compare(const char* what, bool hit, bool refHit, const fk_Vector& out,
                                       const V3& refOut) {
        if (hit != refHit)
            return ::testing::AssertionFailure() << what << " answers " << hit << ", the reference " << refHit;
        const std::string outName = std::string(what) + " out";
        ::testing::AssertionResult same = sameVector(outName.c_str(), out, refOut);
        if (!same) return same;
        same = sameMemory("self", self_, refSelf_);
        if (!same) return same;
        return sameMemory("other", other_, refOther_);
    }

    fk_Model parent_, refParent_;
    fk_Model selfModel_, otherModel_, refSelfModel_, refOtherModel_;
    HitBox self_, other_;
    RefBox refSelf_, refOther_;
};

void add(Coverage& total, const Coverage& part) {
    for (int i = 0; i < HitBox::kTestAxes; ++i) total.separatedOn[i] += part.separatedOn[i];
    total.touching += part.touching;
    total.zeroCross += part.zeroCross;
    total.rememberedCross += part.rememberedCross;
    total.rememberedFace += part.rememberedFace;
    total.sweepHits += part.sweepHits;
    total.sweepMisses += part.sweepMisses;
}

// Unturned and quarter-turned boxes on exact coordinates: faces, edges and corners that touch
// exactly (equal sums do not separate), one step beyond, boxes that share axes so that cross
// products vanish, and a box that follows no model.
TEST(HitBoxReference, ExactPairsMatchTheReference) {
    const fk_Vector back(0, 0, 1), right(1, 0, 0), down(0, -1, 0);
    const double beyond = std::nextafter(7.0, 8.0);
    struct Case {
        const char* name;
        BoxPair pair;
        fk_Vector then;   // the other box's next place, tested after the first test
        fk_Vector move;   // a sweep from there
    };
    const Case cases[] = {
        {"faces touch along x", {{10, 10, 10}, {4, 6, 8}, {}, {{7, 0, 0}}}, {beyond, 0, 0}, {-3, 0, 0}},
        {"one step beyond along x", {{10, 10, 10}, {4, 6, 8}, {}, {{beyond, 0, 0}}}, {6, 0, 0}, {-2.5, 0, 0}},
        {"faces touch along y", {{10, 10, 10}, {4, 6, 8}, {}, {{0, -8, 0}}}, {0, -8.5, 0}, {0, 4, 0}},
        {"faces touch along z", {{10, 10, 10}, {4, 6, 8}, {}, {{0, 0, 9}}}, {0, 0, 9.25}, {0, 0, -0.75}},
        {"corners touch", {{10, 10, 10}, {4, 6, 8}, {}, {{-7, 8, -9}}}, {-7, 8, -10}, {2, -1, 3}},
        {"quarter turn, touching",
         {{10, 12, 14}, {4, 6, 8}, {}, {{9, 0, 0}, right, {0, 1, 0}}},
         {9.5, 0, 0},
         {-4, 0, 0}},
        {"quarter turns about two axes",
         {{10, 12, 14}, {4, 6, 8}, {}, {{0, 0, 0}, right, back}},
         {0, 11, 0},
         {0, -6, 0}},
        {"half turn upside down, apart on z",
         {{2, 2, 2}, {2, 2, 2}, {}, {{0, 0, 3}, back, down}},
         {0, 0, 1.5},
         {0, 0, 1}},
        {"same orientation, edge to edge", {{2, 4, 6}, {2, 4, 6}, {}, {{2, 4, 0}}}, {2, 4.5, 0}, {-0.5, -0.5, 0}},
        {"shared up, turned", {{10, 10, 10}, {10, 10, 10}, {}, {{3, 0, 0}, {-1, 0, -1}}}, {12, 0, 2}, {-5, 0, 0}},
        {"flat plate", {{20, 0.5, 20}, {1, 1, 1}, {}, {{0, 0.75, 0}}}, {3, 0.8, 3}, {0, -1e-9, 0}},
        {"beside a turned parent",
         {{4, 4, 4}, {3, 5, 7}, {{1, 2, 3}}, {{4, 0, 10}, {1, 1, 0}, {0, 1, 1}}, true, true},
         {3, 1, 9},
         {-6, 0, -6}},
    };
    Coverage total;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Twin twin(c.pair);
        EXPECT_TRUE(twin.overlap());
        EXPECT_TRUE(twin.overlap(true));
        twin.placeOther(c.then);
        EXPECT_TRUE(twin.overlap());
        EXPECT_TRUE(twin.sweep(c.move));
        EXPECT_TRUE(twin.overlap());
        add(total, twin.seen);
    }

    // A box that follows no model keeps the place it had (here none): both answer alike.
    BoxPair lonely{{10, 10, 10}, {10, 10, 10}, {{4, 0, 0}}, {}, false};
    Twin twin(lonely);
    EXPECT_TRUE(twin.overlap());
    EXPECT_TRUE(twin.overlap(true));
    EXPECT_TRUE(twin.sweep(fk_Vector(0, 0, 0)));
    EXPECT_TRUE(twin.sweep(fk_Vector(3, 0, 0)));

    EXPECT_GT(total.touching, 0);
    EXPECT_GT(total.zeroCross, 0);
    EXPECT_GT(total.rememberedFace, 0);
    EXPECT_GT(total.sweepHits, 0);
    EXPECT_GT(total.sweepMisses, 0);
}

// A fixed-seed source of doubles that does not depend on the standard library's distributions.
class Draw {
public:
    explicit Draw(std::uint64_t seed) : engine_(seed) {}
    double unit() { return static_cast<double>(engine_() >> 11) * 0x1p-53; }   // [0, 1)
    double between(double lo, double hi) { return lo + (hi - lo) * unit(); }
    int below(int n) { return static_cast<int>(engine_() % static_cast<std::uint64_t>(n)); }
    fk_Vector inCube() { return {between(-1, 1), between(-1, 1), between(-1, 1)}; }
    double size() {
        switch (below(6)) {
        case 0: return 0.01;   // flat
        case 1: return 10.0;
        default: return between(0.5, 60.0);
        }
    }

private:
    std::mt19937_64 engine_;
};

// Turns a unit direction by a small angle about a perpendicular, so that its cross products with
// the original are about as long as the angle.
fk_Vector tilted(const fk_Vector& v, double angle) {
    fk_Vector side = v.cross(fk_Vector(0.3, 0.9, 0.1));
    side.normalize();
    return v * std::cos(angle) + side * std::sin(angle);
}

Placement randomPlacement(Draw& draw, const Placement& self) {
    Placement p;
    switch (draw.below(8)) {
    case 0:   // unturned
        break;
    case 1:   // the same orientation as the other box
        p.direction = self.direction;
        p.up = self.up;
        break;
    case 2:   // the same up vector, turned about it
        p.up = self.up;
        p.direction = self.direction + self.direction.cross(self.up) * draw.between(-3, 3);
        break;
    case 3: {   // all but parallel: cross products short enough to stay unnormalised, or just not
        const double angles[] = {1e-9, 3e-7, 1e-6, 2e-6, 1e-5, 1e-3};
        p.direction = tilted(self.direction, angles[draw.below(6)]);
        p.up = self.up;
        break;
    }
    default:
        p.direction = draw.inCube();
        p.up = draw.inCube();
        break;
    }
    return p;
}

// Seeded random sizes, turns and places, each pair put through a test both ways, a sweep and a
// test from nearer by, with the memory carried along; the table must reach a separation on every
// one of the 15 axes.
TEST(HitBoxReference, SeededRandomPairsMatchTheReference) {
    Draw draw(20240611);
    Coverage total;
    int failures = 0;
    for (int n = 0; n < 4000 && failures < 5; ++n) {
        BoxPair pair;
        pair.selfSize = {draw.size(), draw.size(), draw.size()};
        pair.otherSize = {draw.size(), draw.size(), draw.size()};
        if (draw.below(4) != 0) {
            pair.self.direction = draw.inCube();
            pair.self.up = draw.inCube();
        }
        pair.other = randomPlacement(draw, pair.self);
        const double reach = (pair.selfSize.length() + pair.otherSize.length()) / 2.0;
        pair.self.position = draw.inCube() * 50.0;
        pair.other.position = pair.self.position + draw.inCube() * (reach * draw.between(0.2, 1.1));
        pair.selfUnderTurnedParent = draw.below(10) == 0;

        Twin twin(pair);
        const fk_Vector nearer = pair.self.position + (pair.other.position - pair.self.position) * 0.3;
        fk_Vector move = (nearer - pair.other.position) * draw.between(0.0, 1.5);
        if (draw.below(8) == 0) move = move * 1e-9;                    // below the shortest move
        if (draw.below(8) == 0) move = move / (move.length() * 2.0);   // half a step
        const Placement turned = randomPlacement(draw, pair.self);
        const fk_Vector resized(draw.size(), draw.size(), draw.size());
        // Moved, turned and resized between tests, so that what a box keeps from its last test
        // is seen to follow.
        const ::testing::AssertionResult steps[] = {
            twin.overlap(),
            twin.overlap(true),
            twin.sweep(move),
            twin.overlap(),
            (twin.placeOther(nearer), twin.overlap()),
            (twin.turnOther(turned.direction, turned.up), twin.overlap()),
            (twin.resizeSelf(resized), twin.overlap()),
            twin.overlap(true),
        };
        for (const ::testing::AssertionResult& step : steps) {
            if (!step) {
                ADD_FAILURE() << "pair " << n << ": " << step.message();
                ++failures;
                break;
            }
        }
        add(total, twin.seen);
    }
    EXPECT_EQ(failures, 0);
    for (int i = 0; i < HitBox::kTestAxes; ++i) EXPECT_GT(total.separatedOn[i], 0) << "axis " << i;
    EXPECT_GT(total.zeroCross, 0);
    EXPECT_GT(total.rememberedCross, 0);
    EXPECT_GT(total.rememberedFace, 0);
    EXPECT_GT(total.sweepHits, 0);
    EXPECT_GT(total.sweepMisses, 0);
}

}   // namespace
