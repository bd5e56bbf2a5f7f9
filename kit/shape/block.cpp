#include "kit/shape/block.h"

#include "kit/message.h"

fk_Block::fk_Block(double x, double y, double z) : fk_Shape(fk_ShapeKind::Block), size_{1.0, 1.0, 1.0} {
    setSize(x, y, z);
}

void fk_Block::setSize(double x, double y, double z) {
    // A negative edge would turn the box inside out; zero is a flat box.
    if (!(x >= 0.0 && y >= 0.0 && z >= 0.0)) {
        fk_PrintMessage("fk_Block::setSize: negative edge length");
        return;
    }
    size_[0] = x;
    size_[1] = y;
    size_[2] = z;
    touch();
}
