#pragma once

#include <vector>

#include "kit/scene/model.h"

// The scene: camera, lights, models and overlays, held as plain pointers (owned by nobody here).
// Drawn by the scene window: clear to black, models in list order with depth test and the
// listed lights, then overlays in list order without depth test.
// Listing and unlisting take constant time: each model keeps its place in the lists of every
// scene that lists it, so a display that takes every sprite out and puts the visible ones back
// each frame costs what it touches, whatever else the scene holds. Once the lists have grown to
// their largest, this allocates nothing.
class fk_World {
public:
    fk_World() = default;
    ~fk_World();   // unhooks itself from the listed models; touches nothing else
    fk_World(const fk_World&) = delete;
    fk_World& operator=(const fk_World&) = delete;

    // The camera is not listed; a camera model destroyed before the scene leaves it with none.
    void setCamera(fk_Model* camera);
    fk_Model* getCamera() const { return camera_; }

    // Appends; a listed model moves to the end and is never listed twice. A model whose shape
    // is a light goes to the light list instead.
    void addModel(fk_Model* model);
    // Takes it out of the model or light list; an unlisted model is ignored.
    void removeModel(fk_Model* model);
    void addOverlay(fk_Model* sprite);
    void removeOverlay(fk_Model* sprite);

    void setBlending(bool on) { blending_ = on; }
    bool getBlending() const { return blending_; }

    // In drawing order. A reference stays valid until the next change of the lists.
    const std::vector<fk_Model*>& getModels() const { return closedUp(models_, &Listing::modelSlot); }
    const std::vector<fk_Model*>& getLights() const { return closedUp(lights_, &Listing::modelSlot); }
    const std::vector<fk_Model*>& getOverlays() const { return closedUp(overlays_, &Listing::overlaySlot); }

private:
    friend class fk_Model;
    using Listing = fk_Model::SceneListing;
    using SlotField = int Listing::*;
    // One list in drawing order. A model taken out leaves a hole (nullptr) so that nothing else
    // moves; holes at the end are dropped at once, the others closed up before the list is read
    // and before it would grow while half of it is holes.
    struct Slots {
        std::vector<fk_Model*> models;
        int holes = 0;
    };

    void forget(const Listing& listing);   // a model that this scene knows is being destroyed
    // The model's listing in this scene, made when it has none.
    Listing& hook(fk_Model* model);
    void unhookIfUnlisted(fk_Model* model, Listing& listing);
    void dropListing(fk_Model* model) const;   // if it has one
    // Appends and answers the slot.
    int append(Slots& list, fk_Model* model, SlotField slot);
    static void vacate(Slots& list, int slot);
    const std::vector<fk_Model*>& closedUp(Slots& list, SlotField slot) const {
        if (list.holes > 0) closeUp(list, slot);
        return list.models;
    }
    void closeUp(Slots& list, SlotField slot) const;

    fk_Model* camera_ = nullptr;
    // Reading a list closes its holes: logically const.
    mutable Slots models_, lights_, overlays_;
    bool blending_ = false;
};
