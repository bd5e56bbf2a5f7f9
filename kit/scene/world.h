#pragma once

#include <vector>

class fk_Model;

// The scene: camera, lights, models and overlays, held as plain pointers (owned by nobody here).
// Drawn by the scene window: clear to black, models in list order with depth test and the
// listed lights, then overlays in list order without depth test.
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

    const std::vector<fk_Model*>& getModels() const { return models_; }
    const std::vector<fk_Model*>& getLights() const { return lights_; }
    const std::vector<fk_Model*>& getOverlays() const { return overlays_; }

private:
    friend class fk_Model;
    void forget(fk_Model* model);   // a listed model is being destroyed
    void hook(fk_Model* model);
    void unhookIfUnlisted(fk_Model* model);

    fk_Model* camera_ = nullptr;
    std::vector<fk_Model*> models_, lights_, overlays_;
    bool blending_ = false;
};
