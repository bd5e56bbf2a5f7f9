#pragma once

#include "kit/shape/shape.h"

// Box with full edge lengths along its model's x (side), y (up) and z (front-back), centred on
// the model's position.
class fk_Block : public fk_Shape {
public:
    fk_Block() : fk_Block(1.0, 1.0, 1.0) {}
    fk_Block(double x, double y, double z);

    void setSize(double x, double y, double z);
    double getSize(int axis) const { return size_[axis < 0 || axis > 2 ? 0 : axis]; }

private:
    double size_[3];
};
