/*
 * Loads the picture and sets the size; touch() runs after either call, whether or not the load
 * succeeds, so the renderer sees a new revision.
 */
#include "kit/shape/rect_texture.h"

#include "kit/message.h"

fk_RectTexture::fk_RectTexture() : fk_Shape(fk_ShapeKind::RectTexture) {}

bool fk_RectTexture::loadPNG(const char* path) {
    const bool read = image_.loadPNG(path);
    touch();
    return read;
}

void fk_RectTexture::setRectSize(double w, double h) {
    if (!(w >= 0.0 && h >= 0.0)) {
        fk_PrintMessage("fk_RectTexture::setRectSize: negative size");
        return;
    }
    width_ = w;
    height_ = h;
    touch();
}
