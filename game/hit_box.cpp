#include "game/hit_box.h"

#include <cmath>
#include <cstring>

#include "game/lane_pair.h"
#include "kit/scene/model.h"

namespace {

// Moves that reach this length no longer count down in unit steps: c - 1 == c.
constexpr double kLongestMove = 9007199254740992.0;   // 2^53

bool finite(const fk_Vector& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Three coordinates of two vectors, one vector in each lane.
struct LaneVector {
    LanePair x, y, z;
};

QUORVANE_LANES_INLINE LaneVector lanes(const fk_Vector& lo, const fk_Vector& hi) {
    return {LanePair(lo.x, hi.x), LanePair(lo.y, hi.y), LanePair(lo.z, hi.z)};
}
QUORVANE_LANES_INLINE LaneVector both(const fk_Vector& v) { return {LanePair(v.x), LanePair(v.y), LanePair(v.z)}; }
QUORVANE_LANES_INLINE fk_Vector lane0(const LaneVector& v) { return {v.x.lo(), v.y.lo(), v.z.lo()}; }
QUORVANE_LANES_INLINE fk_Vector lane1(const LaneVector& v) { return {v.x.hi(), v.y.hi(), v.z.hi()}; }

// As fk_Vector's dot, cross and product with a double, lane by lane.
QUORVANE_LANES_INLINE LanePair dot(const LaneVector& u, const LaneVector& v) {
    return u.x * v.x + u.y * v.y + u.z * v.z;
}
QUORVANE_LANES_INLINE LaneVector cross(const LaneVector& u, const LaneVector& v) {
    return {u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
}
QUORVANE_LANES_INLINE LaneVector operator*(const LaneVector& v, LanePair s) { return {v.x * s, v.y * s, v.z * s}; }

// The overlap depth along a test axis, r - |L.D| + 1e-8, with the sign of L.D, so that the
// axis times it points from the other box toward this box (negating the depth negates that
// product exactly).
QUORVANE_LANES_INLINE LanePair signedDepth(LanePair r, LanePair along) {
    return flipWhereLess(along, LanePair(0.0), r - abs(along) + LanePair(1e-8));
}

// Two test axes L, one per lane, as measured: which separate (bit 0 for the first lane, bit 1
// for the second) and the signed overlap depth along each.
struct AxisPair {
    LaneVector L;
    LanePair depth;
    int parted;
};

QUORVANE_LANES_INLINE AxisPair measure(const LaneVector& L, LanePair r, const LaneVector& D) {
    const LanePair along = dot(L, D);
    return {L, signedDepth(r, along), lessBits(r, abs(along))};
}

// Face axes L, with the three vectors whose |L.x| make up the radius of the box they do not
// belong to, and the radius of the box they belong to.
QUORVANE_LANES_INLINE AxisPair measureFaces(const LaneVector& L, const LaneVector& x0, const LaneVector& x1,
                                            const LaneVector& x2, LanePair ownRadius, const LaneVector& D) {
    const LanePair r = ownRadius + ((abs(dot(L, x0)) + abs(dot(L, x1))) + abs(dot(L, x2)));
    return measure(L, r, D);
}

// Edge axes a x b, with the two scaled axes of each box that stand across the edge it is made of.
QUORVANE_LANES_INLINE AxisPair measureEdges(const LaneVector& a, const LaneVector& b, const LaneVector& h1,
                                            const LaneVector& h2, const LaneVector& g1, const LaneVector& g2,
                                            const LaneVector& D) {
    const LaneVector L = cross(a, b);
    const LanePair r = (abs(dot(L, h1)) + abs(dot(L, h2))) + (abs(dot(L, g1)) + abs(dot(L, g2)));
    return measure(L, r, D);
}

// L scaled to unit length; a cross product of parallel edges, of squared length below 1e-12,
// stays as it is (its overlap vector about zero), as fk_Vector::normalize leaves it.
QUORVANE_LANES_INLINE LaneVector normalised(const LaneVector& L) {
    const LanePair squared = dot(L, L);
    // Division by 1 is exact: the short axes come out unchanged.
    const LanePair divisor = pickLess(squared, LanePair(1e-12), LanePair(1.0), sqrt(squared));
    return {L.x / divisor, L.y / divisor, L.z / divisor};
}

}   // namespace

void HitBox::setSize(double x, double y, double z) {
    halfSizes_[0] = x / 2.0;
    halfSizes_[1] = y / 2.0;
    halfSizes_[2] = z / 2.0;
    rescale();
}

void HitBox::rescale() {
    for (int k = 0; k < 3; ++k) {
        scaledAxes_[k] = axes_[k] * halfSizes_[k];
        scaledLengths_[k] = scaledAxes_[k].length();
    }
}

bool HitBox::updateFromModel() {
    if (model_ == nullptr) return false;
    // A box that did not move is not written to: the test that follows reads the centre back at
    // once, and a read that straddles a fresh partial write waits for it to reach memory.
    const fk_Vector position = model_->getGlobalPosition();
    if (std::memcmp(&position, &center_, sizeof position) != 0) center_ = position;
    const fk_Vector direction = model_->getGlobalDirection();
    const fk_Vector up = model_->getGlobalUpVector();
    // A model that did not turn gives the same side axis: worked out only when the other two
    // changed (compared bit for bit, so the result is exactly the fresh cross product's).
    if (std::memcmp(&direction, &axes_[2], sizeof direction) != 0 || std::memcmp(&up, &axes_[1], sizeof up) != 0) {
        axes_[2] = direction;
        axes_[1] = up;
        axes_[0] = up.cross(direction);
        rescale();
    }
    return true;
}

double HitBox::projectedRadius(const fk_Vector* L, const fk_Vector* a1, const fk_Vector* a2, const fk_Vector* a3) {
    double r = std::fabs(L->dot(*a1)) + std::fabs(L->dot(*a2));
    if (a3 != nullptr) r += std::fabs(L->dot(*a3));
    return r;
}

bool HitBox::overlaps(HitBox* other, fk_Vector* out) {
    const bool otherFollows = other->updateFromModel();
    const bool thisFollows = updateFromModel();
    if (!otherFollows && !thisFollows) return false;

    const fk_Vector* a = axes_;
    const fk_Vector* b = other->axes_;
    const fk_Vector* h = scaledAxes_;
    const fk_Vector* g = other->scaledAxes_;
    const double* hLength = scaledLengths_;
    const double* gLength = other->scaledLengths_;
    const fk_Vector centres = center_ - other->center_;
    const LaneVector D = both(centres);

    // The six face axes, two at a time in the order of the test, each its own unit vector: the
    // radius of the box it belongs to is its scaled axis's length, the other box's is the sum of
    // |L.x| over that box's scaled axes x.
    auto record = [this](int first, const AxisPair& pair) {
        const LaneVector overlap = pair.L * pair.depth;
        return recordPair(first, pair.parted, lane0(overlap), lane1(overlap));
    };
    const AxisPair face01 =
        measureFaces(lanes(a[0], a[1]), both(g[0]), both(g[1]), both(g[2]), LanePair(hLength[0], hLength[1]), D);
    if (record(0, face01)) return false;
    const AxisPair face23 = measureFaces(lanes(a[2], b[0]), lanes(g[0], h[0]), lanes(g[1], h[1]), lanes(g[2], h[2]),
                                         LanePair(hLength[2], gLength[0]), D);
    if (record(2, face23)) return false;
    const AxisPair face45 =
        measureFaces(lanes(b[1], b[2]), both(h[0]), both(h[1]), both(h[2]), LanePair(gLength[1], gLength[2]), D);
    if (record(4, face45)) return false;

    if (!overlapsAlongEdges(h, g, b, centres)) return false;

    if (separatingAxis_ < 0) {
        out->init();
    } else {
        *out = axisOverlaps_[separatingAxis_];
    }
    return true;
}

// Kept out of line so that a test that the face axes settle does not pay for setting it up.
[[gnu::noinline]] bool HitBox::overlapsAlongEdges(const fk_Vector* h, const fk_Vector* g, const fk_Vector* b,
                                                  const fk_Vector& centres) {
    const fk_Vector* a = axes_;
    const LaneVector D = both(centres);
    // The nine edge-by-edge axes a[i] x b[j], test axis 6 + 3i + j, two at a time in the order
    // of the test; the overlap vectors lie along the normalised axes. Each box's radius leaves
    // out the edge that the axis is made of.
    auto record = [&](int first, const AxisPair& pair) {
        const LaneVector overlap = normalised(pair.L) * pair.depth;
        return recordPair(first, pair.parted, lane0(overlap), lane1(overlap));
    };
    const LaneVector b01 = lanes(b[0], b[1]);
    const LaneVector g12 = lanes(g[1], g[2]), g20 = lanes(g[2], g[0]), g01 = lanes(g[0], g[1]);
    if (record(6, measureEdges(both(a[0]), b01, both(h[1]), both(h[2]), g12, g20, D))) return false;
    if (record(8,
               measureEdges(lanes(a[0], a[1]), lanes(b[2], b[0]), lanes(h[1], h[2]), lanes(h[2], h[0]), g01, g12, D)))
        return false;
    if (record(10, measureEdges(both(a[1]), lanes(b[1], b[2]), both(h[2]), both(h[0]), g20, g01, D))) return false;
    if (record(12, measureEdges(both(a[2]), b01, both(h[0]), both(h[1]), g12, g20, D))) return false;
    // The last axis alone, in both lanes.
    const AxisPair last = measureEdges(both(a[2]), both(b[2]), both(h[0]), both(h[1]), both(g[0]), both(g[1]), D);
    const fk_Vector overlap = lane0(normalised(last.L) * last.depth);
    return !recordPair(14, last.parted & 1, overlap, overlap);
}

bool HitBox::recordPair(int first, int parted, const fk_Vector& overlap0, const fk_Vector& overlap1) {
    if (parted & 1) return !separatedOn(first);
    axisOverlaps_[first] = overlap0;
    if (first == kTestAxes - 1) return false;
    if (parted & 2) return !separatedOn(first + 1);
    axisOverlaps_[first + 1] = overlap1;
    return false;
}

bool HitBox::separatedOn(int axis) {
    separatingAxis_ = axis;
    axisOverlaps_[axis].init();
    return false;
}

bool HitBox::overlapsDisplaced(HitBox* other, const fk_Vector& offset, fk_Vector* out) {
    other->model_->glMoveBy(offset);
    const bool hit = overlaps(other, out);
    const fk_Vector back = -offset;
    other->model_->glMoveBy(back);
    return hit;
}

bool HitBox::sweepTest(HitBox* other, const fk_Vector* move, fk_Vector* out) {
    if (!updateFromModel()) return false;
    if (!finite(*move)) return false;
    const double len = move->length();
    if (!(len < kLongestMove)) return false;

    if (len < 1e-8) return overlaps(other, out);
    if (other->model_ == nullptr) return false;   // nothing to move
    if (len < stepLength_) return overlapsDisplaced(other, *move, out);

    const fk_Vector u = *move / len;
    fk_Vector travelled;
    double left = len;
    do {
        const double remainder = left - stepLength_;
        travelled += u * stepLength_;
        if (overlapsDisplaced(other, travelled, out)) {
            *out += u * remainder;
            return true;
        }
        left = remainder;
    } while (left >= stepLength_);
    travelled += u * left;
    return overlapsDisplaced(other, travelled, out);
}
