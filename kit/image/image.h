#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/base_object.h"

struct fk_SharedPicture;
enum class fk_PictureFormat;

// Picture of RGBA pixels, 8 bits each, rows from the top. Each image owns its pixels as a value:
// images read from the same file share one buffer until one of them changes a pixel, which
// first takes a copy of its own (see kit/image/picture_cache.h).
class fk_Image : public fk_BaseObject {
public:
    fk_Image() = default;
    fk_Image(int width, int height);   // (0, 0) is an empty image
    ~fk_Image() override;

    // Each answers false on a missing, truncated or malformed file, and on anything that is no
    // regular file (a folder, a FIFO, a device), and leaves the image unchanged.
    bool loadPNG(const char* path);
    bool loadJPEG(const char* path);
    bool loadBMP(const char* path);   // 32-bit BMP keeps its alpha; others are opaque
    bool loadPNG(const std::string& p) { return loadPNG(p.c_str()); }
    bool loadJPEG(const std::string& p) { return loadJPEG(p.c_str()); }
    bool loadBMP(const std::string& p) { return loadBMP(p.c_str()); }

    // Every pixel transparent black; a size below 1 or beyond 16384 x 16384 gives an empty image.
    void newImage(int width, int height);
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    bool isEmpty() const { return width_ <= 0 || height_ <= 0; }

    // Channels 0..255 at (x, y) from the top-left; 0 outside the image.
    int getPixelRed(int x, int y) const;
    int getPixelGreen(int x, int y) const;
    int getPixelBlue(int x, int y) const;
    int getPixelAlpha(int x, int y) const;
    // Ignored outside the image; value clamped to 0..255.
    void setPixelAlpha(int x, int y, int value);
    void setPixel(int x, int y, int r, int g, int b, int a);

    const unsigned char* data() const { return pixels_ ? pixels_->data() : nullptr; }
    // New on every change of size or pixels (the renderer re-uploads then), and never that of
    // another picture.
    unsigned long getRevision() const { return revision_; }

private:
    void adopt(const fk_SharedPicture& picture);            // shows the read pixels
    bool load(const char* path, fk_PictureFormat format);   // shared by the three readers
    unsigned char* writablePixel(int x, int y);             // copies shared pixels first
    bool inside(int x, int y) const;
    int channel(int x, int y, int c) const;

    int width_ = 0, height_ = 0;
    // width_ * height_ * 4 bytes, or null for an empty image; may be shared with the picture
    // cache and other images, so never written while shared.
    std::shared_ptr<std::vector<unsigned char>> pixels_;
    unsigned long revision_ = freshRevision();
};
