#pragma once

#include <string>

#include "kit/image/image.h"
#include "kit/scene/model.h"

class fk_Window;
class fk_World;

// Overlay sprite: a picture placed in window pixels (origin at the window's centre, x right,
// y up; x -400..400 and y -225..225 in an 800 x 450 window), drawn after the scene in overlay
// list order. Shows the picture's own colours; a sprite without a picture draws nothing.
class fkut_SpriteModel : public fk_Model {
public:
    fkut_SpriteModel();   // no picture, 2 x 2 pixels, centred until placed
    ~fkut_SpriteModel() override;

    // True: size becomes the picture's and the whole picture shows. False: no picture, size kept.
    bool loadPNG(const char* path);
    bool loadPNG(const std::string& path) { return loadPNG(path.c_str()); }
    // Shows only that rectangle (pixels from the top-left), unscaled; the size becomes w x h.
    // Refused when w < 8 or h < 8 or the picture is smaller than 8 in either direction; a
    // rectangle beyond the picture is clamped to it.
    void setImageArea(double x, double y, double w, double h);
    // Sets the size, stretching the picture or cut; a negative value means the picture's own
    // width or height; 0 shows nothing.
    void setPixelSize(double w, double h);
    // Top-left corner at (x, y) in window pixels; a later resize keeps the corner.
    void setPosition(double x, double y);
    // Hangs the sprite under the scene's camera (which must be set) in the window's pixel frame.
    bool bindToWindow(fk_Window* window, fk_World* scene);

    // --- for the renderer and tests ---
    const fk_Image& getImage() const { return image_; }
    bool hasPicture() const { return !image_.isEmpty(); }
    double getPixelWidth() const { return width_; }
    double getPixelHeight() const { return height_; }
    // Cut rectangle in picture pixels (whole picture when none was set).
    void getImageArea(int& x, int& y, int& w, int& h) const;
    // Top-left corner in window pixels (the centred place until setPosition).
    double getLeft() const;
    double getTop() const;
    bool isPlaced() const { return placed_; }

private:
    fk_Image image_;
    double width_ = 2.0, height_ = 2.0;
    int areaX_ = 0, areaY_ = 0, areaW_ = 0, areaH_ = 0;
    double left_ = 0.0, top_ = 0.0;
    bool placed_ = false;
    fk_Window* window_ = nullptr;
};
