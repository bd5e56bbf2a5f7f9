/*
 * Holds a sprite's picture, the part of it that is shown, and its size and top-left corner in
 * window pixels. loadPNG resets that part to the whole picture and the size to match, and
 * setImageArea narrows it and sets the size to it. setPixelSize only stretches. Until setPosition
 * is called, the corner is worked out from the current size.
 */
#include "kit/sprite/sprite_model.h"

#include <algorithm>
#include <cmath>

#include "kit/scene/world.h"

namespace {

// Smallest cut the sprite accepts, and the smallest picture it cuts from, in pixels.
constexpr double MinimumCut = 8.0;

}   // namespace

fkut_SpriteModel::fkut_SpriteModel() : fk_Model(nullptr) {}

fkut_SpriteModel::~fkut_SpriteModel() = default;

bool fkut_SpriteModel::loadPNG(const char* path) {
    if (!image_.loadPNG(path)) {
        image_.newImage(0, 0);   // no picture; the size stays
        areaX_ = areaY_ = areaW_ = areaH_ = 0;
        return false;
    }
    areaX_ = areaY_ = 0;
    areaW_ = image_.getWidth();
    areaH_ = image_.getHeight();
    width_ = areaW_;
    height_ = areaH_;
    return true;
}

void fkut_SpriteModel::setImageArea(double x, double y, double w, double h) {
    // A non-finite x or y, or a NaN width or height, fails these tests and leaves everything
    // unchanged.
    if (!std::isfinite(x) || !std::isfinite(y) || !(w >= MinimumCut) || !(h >= MinimumCut)) return;
    const int pictureW = image_.getWidth(), pictureH = image_.getHeight();
    if (pictureW < MinimumCut || pictureH < MinimumCut) return;
    // Whole pixels, clamped to the picture (in doubles first, so no value overflows an int).
    const double left = std::clamp(x, 0.0, static_cast<double>(pictureW));
    const double top = std::clamp(y, 0.0, static_cast<double>(pictureH));
    const double right = std::clamp(x + w, 0.0, static_cast<double>(pictureW));
    const double bottom = std::clamp(y + h, 0.0, static_cast<double>(pictureH));
    areaX_ = static_cast<int>(left);
    areaY_ = static_cast<int>(top);
    // Example: for a 100 x 50 picture and a cut of (90, 40, 20, 20), right clamps to 100 and
    // bottom to 50, so the area is 10 x 10 at (90, 40).
    areaW_ = std::max(0, static_cast<int>(right) - areaX_);
    areaH_ = std::max(0, static_cast<int>(bottom) - areaY_);
    width_ = areaW_;
    height_ = areaH_;
}

void fkut_SpriteModel::setPixelSize(double w, double h) {
    if (!std::isfinite(w) || !std::isfinite(h)) return;
    // A negative value takes the whole picture's width or height, whatever area was set.
    width_ = w < 0.0 ? image_.getWidth() : w;
    height_ = h < 0.0 ? image_.getHeight() : h;
}

void fkut_SpriteModel::setPosition(double x, double y) {
    left_ = x;
    top_ = y;
    placed_ = true;
}

bool fkut_SpriteModel::bindToWindow(fk_Window* window, fk_World* scene) {
    if (!window || !scene || !scene->getCamera()) return false;
    if (!setParent(scene->getCamera(), false)) return false;
    window_ = window;
    return true;
}

void fkut_SpriteModel::getImageArea(int& x, int& y, int& w, int& h) const {
    x = areaX_;
    y = areaY_;
    w = areaW_;
    h = areaH_;
}

// An unplaced sprite is centred on the window's centre. With y pointing up, its left edge is half
// the width to the left and its top is half the height above.
double fkut_SpriteModel::getLeft() const { return placed_ ? left_ : -width_ / 2.0; }

double fkut_SpriteModel::getTop() const { return placed_ ? top_ : height_ / 2.0; }
