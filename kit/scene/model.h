#pragma once

#include <vector>

#include "kit/math/angle.h"
#include "kit/math/vector.h"
#include "kit/scene/material.h"

class fk_Shape;
class fk_World;

// Draw flags, a bit mask. 0 draws nothing while the model stays listed.
enum fk_DrawFlag : unsigned int {
    DrawPoints = 1,
    DrawLines = 2,
    DrawFaces = 4,
    DrawBackFaces = 8,
    DrawBothFaces = 16,
    DrawTexture = 32,
};

// A placed object. It looks along its direction (default (0, 0, -1)) with its up vector
// (default (0, 1, 0)); its own axes are x right (direction x up), y up, -z ahead.
// Position, direction, up and scale are stored in the parent's frame (the world without a
// parent): gl operations work in that frame, lo operations along the model's own axes, and
// getGlobal* answer in the world through the whole parent chain. A parent's scale scales its
// children's geometry and positions.
// A refused call changes nothing, answers false and reports only to the message output.
class fk_Model {
public:
    explicit fk_Model(fk_Shape* shape = nullptr);
    // Leaves its parent; children lose their parent and keep their global placement; unlists
    // itself from every scene. Never touches its shape.
    virtual ~fk_Model();
    fk_Model(const fk_Model&) = delete;
    fk_Model& operator=(const fk_Model&) = delete;

    // --- shape and appearance ---
    // nullptr keeps the draw flags; a shape of another kind than the current one (or after none)
    // sets the flags from the kind; the same kind keeps them.
    void setShape(fk_Shape* shape);
    fk_Shape* getShape() const { return shape_; }
    void setMaterial(const fk_Material& material) { material_ = material; }
    fk_Material* getMaterial() { return &material_; }
    const fk_Material* getMaterial() const { return &material_; }
    void setDrawFlags(unsigned int flags) { drawFlags_ = flags; }
    unsigned int getDrawFlags() const { return drawFlags_; }
    void setSmoothShading(bool on) { smooth_ = on; }
    bool getSmoothShading() const { return smooth_; }

    // --- placement in the stored frame ---
    bool glPlaceAt(double x, double y, double z) {
        position_.set(x, y, z);
        placementChanged();
        return true;
    }
    bool glPlaceAt(const fk_Vector& p) { return glPlaceAt(p.x, p.y, p.z); }
    bool glMoveBy(double x, double y, double z) {
        position_ += fk_Vector(x, y, z);
        placementChanged();
        return true;
    }
    bool glMoveBy(const fk_Vector& d) { return glMoveBy(d.x, d.y, d.z); }
    // Direction toward the point, bank kept as glVec keeps it; refused when the point equals the
    // position.
    bool glFocus(double x, double y, double z);
    bool glFocus(const fk_Vector& p) { return glFocus(p.x, p.y, p.z); }
    // Sets the direction (normalised), bank kept: the new orientation is setEuler(h', p', b), h'
    // and p' the head and pitch of the new direction, b the bank of getAngle() before the call; a
    // vertical new direction keeps the old head. Refuses a zero vector. Both refuse a vector
    // with an infinite or NaN component, so that the axes always stay unit.
    bool glVec(double x, double y, double z);
    bool glVec(const fk_Vector& d) { return glVec(d.x, d.y, d.z); }
    // Sets the up vector, orthogonalised against the direction; refuses a zero vector or one
    // with |dot(unit v, direction)| > 0.99999999.
    bool glUpvec(double x, double y, double z);
    bool glUpvec(const fk_Vector& u) { return glUpvec(u.x, u.y, u.z); }
    // glVec(direction) followed by glUpvec(up), with the same results, refusals and messages,
    // in one pass: the up vector that glVec would keep (its bank rule) is worked out only when
    // glUpvec refuses.
    // True when both were taken.
    bool glVecUpvec(const fk_Vector& direction, const fk_Vector& up);

    // --- placement along the model's own axes (x right, y up, -z ahead; its scale does not
    // stretch them) ---
    bool loMoveBy(double x, double y, double z);
    bool loMoveBy(const fk_Vector& d) { return loMoveBy(d.x, d.y, d.z); }
    // Focus on a point given in the model's own frame, bank kept as glVec keeps it;
    // loFocus(0, 0, 1) of an unbanked model is a half turn about its up vector (a banked one
    // keeps its bank angle, so its up vector leans the other way after the turn).
    bool loFocus(double x, double y, double z);
    bool loFocus(const fk_Vector& p) { return loFocus(p.x, p.y, p.z); }

    // Per-axis scale; refuses the whole call when any |factor| < 1e-8.
    bool setScale(double x, double y, double z);
    bool setScale(double s) { return setScale(s, s, s); }
    double getScale(int axis) const {   // 0 = x, 1 = y, 2 = z
        switch (axis) {
        case 0: return scale_.x;
        case 1: return scale_.y;
        case 2: return scale_.z;
        default: return 0.0;
        }
    }
    fk_Vector getScale() const { return scale_; }

    // --- queries ---
    fk_Vector getPosition() const { return position_; }
    fk_Vector getDirection() const { return direction_; }
    fk_Vector getUpVector() const { return up_; }
    // setEuler(getAngle()) turns (0, 0, -1) and (0, 1, 0) into the stored direction and up.
    fk_Angle getAngle() const;
    fk_Vector getGlobalPosition() const {
        if (globalStale_) refreshGlobal();
        return globalPosition_;
    }
    fk_Vector getGlobalDirection() const {
        if (globalStale_) refreshGlobal();
        return globalDirection_;
    }
    fk_Vector getGlobalUpVector() const {
        if (globalStale_) refreshGlobal();
        return globalUp_;
    }
    // Model-to-world matrix, column-major (OpenGL order), scale included.
    void getGlobalMatrix(double out[16]) const;
    // The global placement is kept from one query to the next and worked out again only after
    // the model or one of its ancestors changed placement, scale or parent.

    // --- hierarchy ---
    // keepGlobal true converts the placement into the parent's frame so the model stays where
    // it is; false keeps the stored values, relative to the parent from then on. Refuses a
    // parent that would close a cycle (itself or one of its descendants).
    bool setParent(fk_Model* parent, bool keepGlobal = false);
    // keepGlobal true detaches without moving.
    void clearParent(bool keepGlobal = true);
    fk_Model* getParent() const { return parent_; }
    const std::vector<fk_Model*>& getChildren() const { return children_; }

    // --- every model alive, newest first (for the drawing layer's preparation of everything
    // ahead of a frame that shows it): firstAlive() and then nextAlive() until null ---
    static fk_Model* firstAlive();
    fk_Model* nextAlive() const { return nextAlive_; }

private:
    friend class fk_World;
    // Where the model stands in one scene that lists it or looks through it: its slot in the
    // scene's model or light list and in its overlay list (-1 where it is not listed there), and
    // whether it is that scene's camera. Kept by the scene, so that listing and unlisting never
    // search a list.
    struct SceneListing {
        fk_World* scene;
        int modelSlot;   // in the light list when inLights
        int overlaySlot;
        bool inLights;
        bool isCamera;
        bool empty() const { return modelSlot < 0 && overlaySlot < 0 && !isCamera; }
    };
    SceneListing* listingIn(const fk_World* scene) {
        for (SceneListing& listing : scenes_)
            if (listing.scene == scene) return &listing;
        return nullptr;
    }

    // The global placement, worked out again first when it is out of date.
    void composeGlobal(fk_Vector& position, fk_Vector& direction, fk_Vector& up, fk_Vector& scale) const;
    void refreshGlobal() const;
    // Every change of the stored placement, scale or parent calls this. A model whose global
    // placement is out of date has all its descendants out of date too, so the walk stops at
    // the first one already marked.
    void placementChanged() {
        if (!globalStale_) markStale();
    }
    void markStale();
    // Takes direction and up that rounding left a hair off unit length and perpendicular.
    void setAxes(const fk_Vector& direction, const fk_Vector& up);

    // What a game asks of many models in every frame comes first, on as few cache lines as it
    // fits: the global placement and whether it is out of date, the draw flags, the material.
    mutable bool globalStale_ = true;
    bool smooth_ = false;
    unsigned int drawFlags_ = 0;
    // The global placement as of the last query; valid while globalStale_ is false.
    mutable fk_Vector globalPosition_;
    mutable fk_Vector globalDirection_{0.0, 0.0, -1.0};
    mutable fk_Vector globalUp_{0.0, 1.0, 0.0};
    fk_Material material_;
    std::vector<SceneListing> scenes_;   // one per scene that lists it or looks through it
    std::vector<fk_Model*> children_;
    fk_Vector position_;
    fk_Vector direction_{0.0, 0.0, -1.0};
    fk_Vector up_{0.0, 1.0, 0.0};
    fk_Vector scale_{1.0, 1.0, 1.0};
    mutable fk_Vector globalScale_{1.0, 1.0, 1.0};
    fk_Shape* shape_ = nullptr;
    fk_Model* parent_ = nullptr;
    fk_Model* previousAlive_ = nullptr;
    fk_Model* nextAlive_ = nullptr;
};
