#pragma once

#include "kit/shape/shape.h"

// n-sided prism from its model's origin along the model's direction: the base cap (base radius,
// circumradius) lies at the origin, the end cap (end radius) height ahead.
class fk_Prism : public fk_Shape {
public:
    fk_Prism() : fk_Prism(3, 1.0, 1.0, 1.0) {}
    fk_Prism(int sides, double baseRadius, double endRadius, double height);

    void setSideCount(int sides);   // 3 or more; smaller values are refused
    void setBaseRadius(double r);
    void setEndRadius(double r);
    void setHeight(double h);

    int getSideCount() const { return sides_; }
    double getBaseRadius() const { return baseRadius_; }
    double getEndRadius() const { return endRadius_; }
    double getHeight() const { return height_; }

private:
    int sides_;
    double baseRadius_, endRadius_, height_;
};
