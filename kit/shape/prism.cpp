/*
 * Sets a prism's parameters: each setter prints a message and keeps the old value when it refuses
 * one, and otherwise stores the value and calls touch() for a new revision.
 */
#include "kit/shape/prism.h"

#include "kit/message.h"

fk_Prism::fk_Prism(int sides, double baseRadius, double endRadius, double height)
    : fk_Shape(fk_ShapeKind::Prism), sides_(3), baseRadius_(1.0), endRadius_(1.0), height_(1.0) {
    // The members start as a valid prism, so a refused argument keeps its default: fk_Prism(2,
    // ...) stays at 3 sides.
    setSideCount(sides);
    setBaseRadius(baseRadius);
    setEndRadius(endRadius);
    setHeight(height);
}

void fk_Prism::setSideCount(int sides) {
    if (sides < 3) {
        fk_PrintMessage("fk_Prism::setSideCount: fewer than 3 sides");
        return;
    }
    sides_ = sides;
    touch();
}

void fk_Prism::setBaseRadius(double r) {
    // The test is negated so that NaN is refused as well.
    if (!(r >= 0.0)) {
        fk_PrintMessage("fk_Prism::setBaseRadius: negative radius");
        return;
    }
    baseRadius_ = r;
    touch();
}

void fk_Prism::setEndRadius(double r) {
    if (!(r >= 0.0)) {
        fk_PrintMessage("fk_Prism::setEndRadius: negative radius");
        return;
    }
    endRadius_ = r;
    touch();
}

void fk_Prism::setHeight(double h) {
    if (!(h >= 0.0)) {
        fk_PrintMessage("fk_Prism::setHeight: negative height");
        return;
    }
    height_ = h;
    touch();
}
