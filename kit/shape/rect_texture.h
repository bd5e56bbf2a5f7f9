#pragma once

#include <string>

#include "kit/image/image.h"
#include "kit/shape/ifs_texture.h"
#include "kit/shape/shape.h"

// Textured rectangle in its model's x-y plane, centred on the model, showing its picture on its
// +z side (the side facing away from where the model looks), picture top toward the model's +y,
// not mirrored as seen from that side. Owns its picture. A failed picture draws nothing.
class fk_RectTexture : public fk_Shape {
public:
    fk_RectTexture();

    bool loadPNG(const char* path);
    bool loadPNG(const std::string& path) { return loadPNG(path.c_str()); }
    void setRectSize(double w, double h);
    double getWidth() const { return width_; }
    double getHeight() const { return height_; }
    void setFilter(int filter) { filter_ = filter; }
    int getFilter() const { return filter_; }
    void setCombineMode(int mode) { combine_ = mode; }
    int getCombineMode() const { return combine_; }
    const fk_Image& getImage() const { return image_; }

private:
    fk_Image image_;
    double width_ = 1.0, height_ = 1.0;
    int filter_ = FilterNearest;
    int combine_ = CombineModulate;
};
