/*
 * Keeps the scene's camera, model, light and overlay lists in step with the SceneListing that each
 * model holds for this scene. hook makes a listing on first use, and unhookIfUnlisted drops it
 * once no slot or camera role remains, so a model's scenes_ names only scenes that know it. Taking
 * a model out leaves a nullptr hole rather than shifting the others. closeUp later packs the
 * survivors and writes each new index back into its listing through the SlotField member pointer.
 */
#include "kit/scene/world.h"

#include "kit/shape/shape.h"

namespace {

// Checked once, at addModel, and stored in inLights, so removal finds the right list even if the
// shape's kind changes later.
bool carriesLight(const fk_Model* model) {
    return model->getShape() != nullptr && model->getShape()->getKind() == fk_ShapeKind::Light;
}

}   // namespace

// Only the models' side is cleared here; the lists themselves end with the scene.
fk_World::~fk_World() {
    // Every model that still knows this scene is alive: a dying model forgets itself first.
    for (const Slots* list : {&models_, &lights_, &overlays_})
        for (fk_Model* model : list->models)
            if (model != nullptr) dropListing(model);
    if (camera_ != nullptr) dropListing(camera_);
}

void fk_World::setCamera(fk_Model* camera) {
    fk_Model* previous = camera_;
    camera_ = camera;
    // Hooking before clearing the old flag lets setCamera(getCamera()) keep its listing, since the
    // previous != camera test skips the unhook.
    if (camera != nullptr) hook(camera).isCamera = true;
    if (previous != nullptr && previous != camera) {
        Listing* listing = previous->listingIn(this);
        listing->isCamera = false;
        unhookIfUnlisted(previous, *listing);
    }
}

void fk_World::addModel(fk_Model* model) {
    if (model == nullptr) return;
    Listing& listing = hook(model);
    const bool light = carriesLight(model);
    Slots& target = light ? lights_ : models_;
    if (listing.modelSlot >= 0) {
        // Already last in the right list, so there is nothing to move. A model listed under models
        // whose shape has since become a light fails inLights == light and is moved to lights_.
        const bool last = listing.inLights == light && listing.modelSlot == static_cast<int>(target.models.size()) - 1;
        if (last) return;
        vacate(listing.inLights ? lights_ : models_, listing.modelSlot);
        listing.modelSlot = -1;
    }
    listing.inLights = light;
    listing.modelSlot = append(target, model, &Listing::modelSlot);
}

void fk_World::removeModel(fk_Model* model) {
    if (model == nullptr) return;
    Listing* listing = model->listingIn(this);
    if (listing == nullptr || listing->modelSlot < 0) return;
    vacate(listing->inLights ? lights_ : models_, listing->modelSlot);
    listing->modelSlot = -1;
    unhookIfUnlisted(model, *listing);
}

void fk_World::addOverlay(fk_Model* sprite) {
    if (sprite == nullptr) return;
    Listing& listing = hook(sprite);
    if (listing.overlaySlot >= 0) {
        if (listing.overlaySlot == static_cast<int>(overlays_.models.size()) - 1) return;
        vacate(overlays_, listing.overlaySlot);
        listing.overlaySlot = -1;
    }
    listing.overlaySlot = append(overlays_, sprite, &Listing::overlaySlot);
}

void fk_World::removeOverlay(fk_Model* sprite) {
    if (sprite == nullptr) return;
    Listing* listing = sprite->listingIn(this);
    if (listing == nullptr || listing->overlaySlot < 0) return;
    vacate(overlays_, listing->overlaySlot);
    listing->overlaySlot = -1;
    unhookIfUnlisted(sprite, *listing);
}

void fk_World::forget(const Listing& listing) {
    if (listing.modelSlot >= 0) vacate(listing.inLights ? lights_ : models_, listing.modelSlot);
    if (listing.overlaySlot >= 0) vacate(overlays_, listing.overlaySlot);
    if (listing.isCamera) camera_ = nullptr;
}

void fk_World::dropListing(fk_Model* model) const {
    std::vector<Listing>& scenes = model->scenes_;
    for (auto it = scenes.begin(); it != scenes.end(); ++it) {
        if (it->scene == this) {
            // Erasing shifts the model's later listings, so no Listing pointer taken before this
            // is used after it.
            scenes.erase(it);
            return;
        }
    }
}

fk_World::Listing& fk_World::hook(fk_Model* model) {
    if (Listing* listing = model->listingIn(this)) return *listing;
    // push_back may reallocate scenes_ and move the model's other listings.
    model->scenes_.push_back({this, -1, -1, false, false});
    return model->scenes_.back();
}

void fk_World::unhookIfUnlisted(fk_Model* model, Listing& listing) {
    if (listing.empty()) dropListing(model);
}

int fk_World::append(Slots& list, fk_Model* model, SlotField slot) {
    std::vector<fk_Model*>& models = list.models;
    // Packs only when the push would reallocate and at least half the list is holes. For example,
    // size 8, capacity 8 and 4 holes pack down to 4 entries, and the push then reuses the existing
    // storage.
    if (models.size() == models.capacity() && list.holes > 0 && 2 * static_cast<size_t>(list.holes) >= models.size())
        closeUp(list, slot);
    models.push_back(model);
    return static_cast<int>(models.size()) - 1;
}

void fk_World::vacate(Slots& list, int slot) {
    std::vector<fk_Model*>& models = list.models;
    models[slot] = nullptr;
    ++list.holes;
    // Trailing holes go at once: vacating slot 3 of [A, B, null, C] leaves [A, B] with no holes.
    while (!models.empty() && models.back() == nullptr) {
        models.pop_back();
        --list.holes;
    }
}

void fk_World::closeUp(Slots& list, SlotField slot) const {
    std::vector<fk_Model*>& models = list.models;
    size_t kept = 0;
    for (fk_Model* model : models) {
        if (model == nullptr) continue;
        model->listingIn(this)->*slot = static_cast<int>(kept);
        models[kept++] = model;
    }
    models.resize(kept);
    list.holes = 0;
}
