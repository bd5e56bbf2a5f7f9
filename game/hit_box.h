#pragma once

#include "kit/math/vector.h"

class fk_Model;

// An oriented box of fixed half extents that follows the global placement of one model (not
// owned). Its axes are 0 = up x direction, 1 = up, 2 = direction, as the model reports them, so
// an unturned model gives axis 0 = (-1, 0, 0). The model's scale does not change the box.
//
// The box remembers, from its own tests whatever the partner, which test axis last separated it
// from a partner and the overlap vector last found along each test axis; an overlap reports the
// overlap along that remembered axis. Copies carry the memory with them.
class HitBox {
public:
    static constexpr int kTestAxes = 15;

    HitBox() = default;

    // Full extents along axes 0, 1 and 2.
    void setSize(double x, double y, double z);
    void setModel(fk_Model* model) { model_ = model; }
    fk_Model* getModel() const { return model_; }

    // Refreshes centre and axes from the model; false, with nothing changed, without a model.
    bool updateFromModel();

    fk_Vector getAxis(int i) const { return axes_[i]; }
    fk_Vector getCenter() const { return center_; }
    double getHalfSize(int i) const { return halfSizes_[i]; }
    // -1 before any test that found no overlap.
    int getSeparatingAxis() const { return separatingAxis_; }
    fk_Vector getAxisOverlap(int i) const { return axisOverlaps_[i]; }

    // |L.a1| + |L.a2| (+ |L.a3| when a3 is given).
    static double projectedRadius(const fk_Vector* L, const fk_Vector* a1, const fk_Vector* a2, const fk_Vector* a3);

    // Whether the two boxes overlap now, by separating axes taken in a fixed order of 15 and
    // stopping at the first that separates. On true, out receives the overlap vector along this
    // box's remembered separating axis (zero when there is none yet), pointing from other toward
    // this box; on false, out is not written.
    bool overlaps(HitBox* other, fk_Vector* out);

    // Whether other, moved along move from where its model stands, touches this box. The model
    // of other is moved in unit steps and put back after each test; the first overlapping
    // position ends the sweep, and out receives the overlap vector plus the movement not yet
    // travelled there; the last test, at the whole move, adds nothing. A move of 1e-8 or more
    // needs a model on other (false without one). A move of 2^53 units or more, or not finite,
    // is refused: false, nothing moved, out untouched.
    bool sweepTest(HitBox* other, const fk_Vector* move, fk_Vector* out);

private:
    // Works out the scaled axes and their lengths again after the axes or half sizes changed.
    void rescale();
    // Remembers axis as the one that separated this box from its partner: false.
    bool separatedOn(int axis);
    // Records test axes first and first + 1 (only first for the last axis), measured together,
    // in the order of the test: parted bit 0 or 1 when that axis separates, else its overlap
    // vector. True when one separates (and is remembered).
    bool recordPair(int first, int parted, const fk_Vector& overlap0, const fk_Vector& overlap1);
    // The edge-by-edge test axes of overlaps, given both boxes' axes scaled by their half sizes
    // (h of this box, g of the other), the other box's axes b and the difference of the
    // centres: false when one separates.
    bool overlapsAlongEdges(const fk_Vector* h, const fk_Vector* g, const fk_Vector* b, const fk_Vector& centres);
    // Moves other's model by offset, tests, and moves it back.
    bool overlapsDisplaced(HitBox* other, const fk_Vector& offset, fk_Vector* out);

    fk_Vector center_;
    fk_Vector axes_[3];
    double halfSizes_[3] = {0.0, 0.0, 0.0};
    fk_Model* model_ = nullptr;
    int separatingAxis_ = -1;
    fk_Vector axisOverlaps_[kTestAxes];
    double stepLength_ = 1.0;
    // Axis k times half size k, and its length: kept with the axes and half sizes they come from.
    fk_Vector scaledAxes_[3];
    double scaledLengths_[3] = {0.0, 0.0, 0.0};
};
