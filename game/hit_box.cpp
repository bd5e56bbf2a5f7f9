#include "game/hit_box.h"

#include <cmath>
#include <cstring>

#include "kit/scene/model.h"

namespace {

// Moves that reach this length no longer count down in unit steps: c - 1 == c.
constexpr double kLongestMove = 9007199254740992.0;   // 2^53

bool finite(const fk_Vector& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

void HitBox::setSize(double x, double y, double z) {
    halfSizes_[0] = x / 2.0;
    halfSizes_[1] = y / 2.0;
    halfSizes_[2] = z / 2.0;
}

bool HitBox::updateFromModel() {
    if (model_ == nullptr) return false;
    center_ = model_->getGlobalPosition();
    const fk_Vector direction = model_->getGlobalDirection();
    const fk_Vector up = model_->getGlobalUpVector();
    // A model that did not turn gives the same side axis: worked out only when the other two
    // changed (compared bit for bit, so the result is exactly the fresh cross product's).
    if (std::memcmp(&direction, &axes_[2], sizeof direction) != 0 || std::memcmp(&up, &axes_[1], sizeof up) != 0) {
        axes_[2] = direction;
        axes_[1] = up;
        axes_[0] = up.cross(direction);
    }
    return true;
}

double HitBox::projectedRadius(const fk_Vector* L, const fk_Vector* a1, const fk_Vector* a2,
                               const fk_Vector* a3) {
    double r = std::fabs(L->dot(*a1)) + std::fabs(L->dot(*a2));
    if (a3 != nullptr) r += std::fabs(L->dot(*a3));
    return r;
}

bool HitBox::overlaps(HitBox* other, fk_Vector* out) {
    const bool otherFollows = other->updateFromModel();
    const bool thisFollows = updateFromModel();
    if (!otherFollows && !thisFollows) return false;

    const fk_Vector h[3] = {axes_[0] * halfSizes_[0], axes_[1] * halfSizes_[1], axes_[2] * halfSizes_[2]};
    const fk_Vector g[3] = {other->axes_[0] * other->halfSizes_[0], other->axes_[1] * other->halfSizes_[1],
                            other->axes_[2] * other->halfSizes_[2]};
    const fk_Vector D = center_ - other->center_;

    // Records the overlap along L (r and d measured along L as given) and answers whether L
    // separates. The face axes serve as their own unit vectors; a cross axis is normalised for
    // the overlap vector (left as it is when it is about zero).
    auto separates = [&](int index, const fk_Vector& L, double r, bool faceAxis) {
        const double along = L.dot(D);
        const double d = std::fabs(along);
        if (r < d) {
            separatingAxis_ = index;
            axisOverlaps_[index].init();
            return true;
        }
        fk_Vector unit = L;
        if (!faceAxis) unit.normalize();
        fk_Vector overlap = unit * (r - d + 1e-8);
        if (along < 0.0) {
            const fk_Vector negated = -overlap;
            overlap = negated;
        }
        axisOverlaps_[index] = overlap;
        return false;
    };

    for (int k = 0; k < 3; ++k) {
        const fk_Vector& L = axes_[k];
        if (separates(k, L, h[k].length() + projectedRadius(&L, &g[0], &g[1], &g[2]), true)) return false;
    }
    for (int k = 0; k < 3; ++k) {
        const fk_Vector& L = other->axes_[k];
        if (separates(3 + k, L, projectedRadius(&L, &h[0], &h[1], &h[2]) + g[k].length(), true)) return false;
    }
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const fk_Vector L = axes_[i].cross(other->axes_[j]);
            // Each box's radius leaves out the edge that L is made of.
            const int a1 = (i + 1) % 3, a2 = (i + 2) % 3;
            const int b1 = (j + 1) % 3, b2 = (j + 2) % 3;
            const double r = projectedRadius(&L, &h[a1], &h[a2], nullptr) +
                             projectedRadius(&L, &g[b1], &g[b2], nullptr);
            if (separates(6 + 3 * i + j, L, r, false)) return false;
        }
    }

    if (separatingAxis_ < 0) {
        out->init();
    } else {
        *out = axisOverlaps_[separatingAxis_];
    }
    return true;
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
