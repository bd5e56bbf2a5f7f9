#include "kit/scene/world.h"

#include <algorithm>

#include "kit/scene/model.h"
#include "kit/shape/shape.h"

namespace {

bool contains(const std::vector<fk_Model*>& list, const fk_Model* model) {
    return std::find(list.begin(), list.end(), model) != list.end();
}

void erase(std::vector<fk_Model*>& list, const fk_Model* model) {
    list.erase(std::remove(list.begin(), list.end(), model), list.end());
}

bool carriesLight(const fk_Model* model) {
    return model->getShape() != nullptr && model->getShape()->getKind() == fk_ShapeKind::Light;
}

}  // namespace

fk_World::~fk_World() {
    // Every model that still knows this scene is alive: a dying model forgets itself first.
    auto unhook = [this](fk_Model* model) {
        std::vector<fk_World*>& scenes = model->scenes_;
        scenes.erase(std::remove(scenes.begin(), scenes.end(), this), scenes.end());
    };
    for (fk_Model* model : models_) unhook(model);
    for (fk_Model* model : lights_) unhook(model);
    for (fk_Model* model : overlays_) unhook(model);
    if (camera_ != nullptr) unhook(camera_);
}

void fk_World::setCamera(fk_Model* camera) {
    fk_Model* previous = camera_;
    camera_ = camera;
    if (camera != nullptr) hook(camera);
    if (previous != nullptr && previous != camera) unhookIfUnlisted(previous);
}

void fk_World::addModel(fk_Model* model) {
    if (model == nullptr) return;
    erase(models_, model);
    erase(lights_, model);
    (carriesLight(model) ? lights_ : models_).push_back(model);
    hook(model);
}

void fk_World::removeModel(fk_Model* model) {
    if (model == nullptr) return;
    erase(models_, model);
    erase(lights_, model);
    unhookIfUnlisted(model);
}

void fk_World::addOverlay(fk_Model* sprite) {
    if (sprite == nullptr) return;
    erase(overlays_, sprite);
    overlays_.push_back(sprite);
    hook(sprite);
}

void fk_World::removeOverlay(fk_Model* sprite) {
    if (sprite == nullptr) return;
    erase(overlays_, sprite);
    unhookIfUnlisted(sprite);
}

void fk_World::forget(fk_Model* model) {
    erase(models_, model);
    erase(lights_, model);
    erase(overlays_, model);
    if (camera_ == model) camera_ = nullptr;
}

void fk_World::hook(fk_Model* model) {
    std::vector<fk_World*>& scenes = model->scenes_;
    if (std::find(scenes.begin(), scenes.end(), this) == scenes.end()) scenes.push_back(this);
}

void fk_World::unhookIfUnlisted(fk_Model* model) {
    if (model == camera_ || contains(models_, model) || contains(lights_, model) || contains(overlays_, model)) return;
    std::vector<fk_World*>& scenes = model->scenes_;
    scenes.erase(std::remove(scenes.begin(), scenes.end(), this), scenes.end());
}
