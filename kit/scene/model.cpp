#include "kit/scene/model.h"

#include <algorithm>
#include <cmath>

#include "kit/math/quaternion.h"
#include "kit/message.h"
#include "kit/scene/world.h"
#include "kit/shape/shape.h"

namespace {

bool isFinite(const fk_Vector& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// |dot| above this counts as parallel for a unit direction and a unit up vector.
constexpr double parallelLimit = 0.99999999;
constexpr double smallestScale = 1e-8;

// The part of reference perpendicular to the unit vector axis, normalised. False when reference
// is (nearly) parallel to axis, leaving out unchanged.
bool perpendicularPart(const fk_Vector& reference, const fk_Vector& axis, fk_Vector& out) {
    fk_Vector unit = reference;
    if (!unit.normalize()) return false;
    const double along = unit.dot(axis);
    if (std::fabs(along) > parallelLimit) return false;
    fk_Vector part = unit - axis * along;
    if (!part.normalize()) return false;
    out = part;
    return true;
}

// A vector given along a frame's own axes (x right, y up, z back) expressed in the frame's
// parent, rotation only.
fk_Vector alongAxes(const fk_Vector& local, const fk_Vector& direction, const fk_Vector& up) {
    const fk_Vector right = direction.cross(up);
    return right * local.x + up * local.y - direction * local.z;
}

// The inverse of alongAxes for an orthonormal frame.
fk_Vector intoAxes(const fk_Vector& v, const fk_Vector& direction, const fk_Vector& up) {
    const fk_Vector right = direction.cross(up);
    return {v.dot(right), v.dot(up), -v.dot(direction)};
}

fk_Vector divided(const fk_Vector& v, const fk_Vector& scale) { return {v.x / scale.x, v.y / scale.y, v.z / scale.z}; }

fk_Vector multiplied(const fk_Vector& v, const fk_Vector& scale) {
    return {v.x * scale.x, v.y * scale.y, v.z * scale.z};
}

// Some unit vector perpendicular to the unit vector axis.
fk_Vector anyPerpendicular(const fk_Vector& axis) {
    const fk_Vector reference = std::fabs(axis.x) < 0.5 ? fk_Vector(1.0, 0.0, 0.0) : fk_Vector(0.0, 1.0, 0.0);
    fk_Vector part = reference - axis * reference.dot(axis);
    part.normalize();
    return part;
}

// Head and pitch of a unit direction as sines and cosines, the head measured as fk_AngleOfAxes
// measures it. False, leaving the head alone, when the direction is vertical (no head of its own).
bool headAndPitch(const fk_Vector& direction, double& headSine, double& headCosine, double& pitchSine,
                  double& pitchCosine) {
    const double horizontal = direction.x * direction.x + direction.z * direction.z;
    pitchSine = direction.y;
    pitchCosine = std::sqrt(horizontal);
    if (horizontal < 1e-24) return false;
    headSine = direction.x / pitchCosine;
    headCosine = -direction.z / pitchCosine;
    return true;
}

// The up vector of setEuler(h', p', b): h' and p' the head and pitch of the unit new direction,
// b the bank of fk_AngleOfAxes(oldDirection, oldUp). A vertical new direction keeps the old head
// (0 when the old direction was vertical too, as fk_AngleOfAxes counts it). Worked out from the
// axes of (head, pitch, 0): up (-sin h sin p, cos p, cos h sin p), right (cos h, 0, sin h); the
// bank turns up toward right.
fk_Vector upKeepingBank(const fk_Vector& direction, const fk_Vector& oldDirection, const fk_Vector& oldUp) {
    double headSine = 0.0, headCosine = 1.0, pitchSine = 0.0, pitchCosine = 1.0;
    headAndPitch(oldDirection, headSine, headCosine, pitchSine, pitchCosine);
    const fk_Vector oldLevelUp(-headSine * pitchSine, pitchCosine, headCosine * pitchSine);
    const fk_Vector oldLevelRight(headCosine, 0.0, headSine);
    const double across = oldUp.dot(oldLevelRight), along = oldUp.dot(oldLevelUp);
    const double length = std::sqrt(across * across + along * along);
    const double bankSine = length > 1e-12 ? across / length : 0.0;
    const double bankCosine = length > 1e-12 ? along / length : 1.0;

    headAndPitch(direction, headSine, headCosine, pitchSine, pitchCosine);
    const fk_Vector levelUp(-headSine * pitchSine, pitchCosine, headCosine * pitchSine);
    const fk_Vector levelRight(headCosine, 0.0, headSine);
    fk_Vector up = levelUp * bankCosine + levelRight * bankSine;
    // Rounding (and a direction a hair off vertical) leaves up a hair off perpendicular.
    up -= direction * up.dot(direction);
    if (!up.normalize()) return anyPerpendicular(direction);
    return up;
}

// The up vector for the unit direction: the perpendicular part of the first reference that is
// not parallel to it.
fk_Vector upFor(const fk_Vector& direction, const fk_Vector& reference, const fk_Vector& secondReference) {
    fk_Vector up;
    if (perpendicularPart(reference, direction, up) || perpendicularPart(secondReference, direction, up)) return up;
    return anyPerpendicular(direction);
}

}   // namespace

namespace {
fk_Model* newestAlive = nullptr;
}

fk_Model::fk_Model(fk_Shape* shape) : nextAlive_(newestAlive) {
    if (newestAlive != nullptr) newestAlive->previousAlive_ = this;
    newestAlive = this;
    setShape(shape);
}

fk_Model* fk_Model::firstAlive() { return newestAlive; }

fk_Model::~fk_Model() {
    if (previousAlive_ != nullptr) previousAlive_->nextAlive_ = nextAlive_;
    else newestAlive = nextAlive_;
    if (nextAlive_ != nullptr) nextAlive_->previousAlive_ = previousAlive_;
    while (!children_.empty()) children_.back()->clearParent(true);
    if (parent_ != nullptr) {
        std::vector<fk_Model*>& siblings = parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
        parent_ = nullptr;
    }
    for (const SceneListing& listing : scenes_) listing.scene->forget(listing);
}

// --- shape and appearance ---

void fk_Model::setShape(fk_Shape* shape) {
    if (shape != nullptr && (shape_ == nullptr || shape_->getKind() != shape->getKind())) {
        drawFlags_ = shape->defaultDrawFlags();
    }
    shape_ = shape;
}

// --- placement in the stored frame ---

bool fk_Model::glFocus(double x, double y, double z) {
    const fk_Vector target(x, y, z);
    if (target == position_) {
        fk_PrintMessage("fk_Model::glFocus: the point is the model's own position");
        return false;
    }
    return glVec(target - position_);
}

bool fk_Model::glVec(double x, double y, double z) {
    fk_Vector direction(x, y, z);
    if (!isFinite(direction) || !direction.normalize()) {
        fk_PrintMessage("fk_Model::glVec: zero or non-finite vector");
        return false;
    }
    up_ = upKeepingBank(direction, direction_, up_);
    direction_ = direction;
    placementChanged();
    return true;
}

bool fk_Model::glUpvec(double x, double y, double z) {
    fk_Vector up;
    if (!isFinite({x, y, z}) || !perpendicularPart(fk_Vector(x, y, z), direction_, up)) {
        fk_PrintMessage("fk_Model::glUpvec: zero, non-finite or parallel to the direction");
        return false;
    }
    up_ = up;
    placementChanged();
    return true;
}

bool fk_Model::glVecUpvec(const fk_Vector& direction, const fk_Vector& up) {
    fk_Vector unit = direction;
    if (!isFinite(unit) || !unit.normalize()) {
        fk_PrintMessage("fk_Model::glVec: zero or non-finite vector");
        glUpvec(up);
        return false;
    }
    fk_Vector perpendicular;
    const bool upTaken = isFinite(up) && perpendicularPart(up, unit, perpendicular);
    // glVec's own up vector would be replaced at once by an accepted one.
    up_ = upTaken ? perpendicular : upKeepingBank(unit, direction_, up_);
    direction_ = unit;
    placementChanged();
    if (!upTaken) fk_PrintMessage("fk_Model::glUpvec: zero, non-finite or parallel to the direction");
    return upTaken;
}

// --- placement along the model's own axes ---

bool fk_Model::loMoveBy(double x, double y, double z) {
    position_ += alongAxes({x, y, z}, direction_, up_);
    placementChanged();
    return true;
}

bool fk_Model::loFocus(double x, double y, double z) {
    return glFocus(position_ + alongAxes({x, y, z}, direction_, up_));
}

bool fk_Model::setScale(double x, double y, double z) {
    if (!(std::fabs(x) >= smallestScale && std::fabs(y) >= smallestScale && std::fabs(z) >= smallestScale)) {
        fk_PrintMessage("fk_Model::setScale: factor below 1e-8");
        return false;
    }
    scale_.set(x, y, z);
    placementChanged();
    return true;
}

// --- queries ---

fk_Angle fk_Model::getAngle() const { return fk_AngleOfAxes(direction_, up_); }

void fk_Model::markStale() {
    globalStale_ = true;
    for (fk_Model* child : children_) child->placementChanged();
}

void fk_Model::refreshGlobal() const {
    if (!globalStale_) return;
    if (parent_ == nullptr) {
        globalPosition_ = position_;
        globalDirection_ = direction_;
        globalUp_ = up_;
        globalScale_ = scale_;
    } else {
        parent_->refreshGlobal();
        const fk_Vector& parentPosition = parent_->globalPosition_;
        const fk_Vector& parentDirection = parent_->globalDirection_;
        const fk_Vector& parentUp = parent_->globalUp_;
        const fk_Vector& parentScale = parent_->globalScale_;
        // The parent's own axes in the world: x right, y up, z back.
        const fk_Vector right = parentDirection.cross(parentUp);
        const fk_Vector back = parentDirection * -1.0;
        const fk_Vector along = multiplied(position_, parentScale);
        globalPosition_ = parentPosition + right * along.x + parentUp * along.y + back * along.z;
        globalDirection_ = right * direction_.x + parentUp * direction_.y + back * direction_.z;
        globalUp_ = right * up_.x + parentUp * up_.y + back * up_.z;
        globalScale_ = multiplied(scale_, parentScale);
    }
    globalStale_ = false;
}

void fk_Model::composeGlobal(fk_Vector& position, fk_Vector& direction, fk_Vector& up, fk_Vector& scale) const {
    refreshGlobal();
    position = globalPosition_;
    direction = globalDirection_;
    up = globalUp_;
    scale = globalScale_;
}

void fk_Model::getGlobalMatrix(double out[16]) const {
    fk_Vector position, direction, up, scale;
    composeGlobal(position, direction, up, scale);
    const fk_Vector right = direction.cross(up) * scale.x;
    const fk_Vector top = up * scale.y;
    const fk_Vector back = direction * -scale.z;
    const double columns[16] = {right.x, right.y, right.z, 0.0, top.x,      top.y,      top.z,      0.0,
                                back.x,  back.y,  back.z,  0.0, position.x, position.y, position.z, 1.0};
    std::copy(columns, columns + 16, out);
}

// --- hierarchy ---

void fk_Model::setAxes(const fk_Vector& direction, const fk_Vector& up) {
    fk_Vector unit = direction;
    if (!unit.normalize()) return;
    direction_ = unit;
    up_ = upFor(unit, up, up_);
    placementChanged();
}

bool fk_Model::setParent(fk_Model* parent, bool keepGlobal) {
    if (parent == nullptr) {
        clearParent(keepGlobal);
        return true;
    }
    for (const fk_Model* ancestor = parent; ancestor != nullptr; ancestor = ancestor->parent_) {
        if (ancestor == this) {
            fk_PrintMessage("fk_Model::setParent: the parent would be the model itself or its descendant");
            return false;
        }
    }
    if (parent == parent_) return true;

    fk_Vector position, direction, up, scale;
    composeGlobal(position, direction, up, scale);
    clearParent(false);
    parent_ = parent;
    parent->children_.push_back(this);
    placementChanged();
    if (keepGlobal) {
        fk_Vector parentPosition, parentDirection, parentUp, parentScale;
        parent->composeGlobal(parentPosition, parentDirection, parentUp, parentScale);
        position_ = divided(intoAxes(position - parentPosition, parentDirection, parentUp), parentScale);
        const fk_Vector localDirection = intoAxes(direction, parentDirection, parentUp);
        const fk_Vector localUp = intoAxes(up, parentDirection, parentUp);
        // Rounding leaves the axes a hair off unit length and perpendicular; set them again.
        setAxes(localDirection, localUp);
    }
    return true;
}

void fk_Model::clearParent(bool keepGlobal) {
    if (parent_ == nullptr) return;
    if (keepGlobal) {
        fk_Vector position, direction, up, scale;
        composeGlobal(position, direction, up, scale);
        position_ = position;
        setAxes(direction, up);
    }
    std::vector<fk_Model*>& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    parent_ = nullptr;
    placementChanged();
}
