/*
 * Puts file pictures and blank pictures into an fk_Image and reads and writes its pixels. Reads go
 * through fk_ReadPicture, whose decoded buffer the image takes over by sharing the same pointer.
 * Setters copy that buffer first whenever anyone else still holds it. Every change of size or
 * pixels takes a fresh revision.
 */
#include "kit/image/image.h"

#include "kit/image/picture_cache.h"
#include "kit/image/picture_codec.h"

bool fk_PictureSizeAllowed(long long width, long long height) {
    if (width < 1 || height < 1) return false;
    if (width > fk_PictureMaxSide || height > fk_PictureMaxSide) return false;
    // Each side is at most 16384 here, so the product cannot overflow; for example 16384 x 16384
    // passes, while 16385 x 1 already failed the side check.
    return width * height <= fk_PictureMaxArea;
}

fk_Image::fk_Image(int width, int height) { newImage(width, height); }

// The base's destructor hands any GPU texture made from this picture to the drawing layer.
fk_Image::~fk_Image() = default;

void fk_Image::newImage(int width, int height) {
    if (fk_PictureSizeAllowed(width, height)) {
        width_ = width;
        height_ = height;
        pixels_ = std::make_shared<std::vector<unsigned char>>(static_cast<std::size_t>(width) * height * 4, 0);
    } else {
        width_ = 0;
        height_ = 0;
        pixels_.reset();
    }
    revision_ = freshRevision();
}

void fk_Image::adopt(const fk_SharedPicture& picture) {
    // A picture with no pixels or a side below 1 becomes 0 x 0 with null pixels, so isEmpty, data
    // and inside all agree.
    const bool empty = picture.width <= 0 || picture.height <= 0 || !picture.rgba;
    width_ = empty ? 0 : picture.width;
    height_ = empty ? 0 : picture.height;
    if (empty) pixels_.reset();
    else pixels_ = picture.rgba;
    revision_ = freshRevision();
}

// --- readers ---

bool fk_Image::load(const char* path, fk_PictureFormat format) {
    fk_SharedPicture picture;
    // adopt runs only on Decoded, so Unopened, Unreadable and Malformed leave size, pixels and
    // revision as they were.
    if (fk_ReadPicture(path, format, picture) != fk_PictureRead::Decoded) return false;
    adopt(picture);
    return true;
}

bool fk_Image::loadPNG(const char* path) { return load(path, fk_PictureFormat::PNG); }
bool fk_Image::loadBMP(const char* path) { return load(path, fk_PictureFormat::BMP); }
bool fk_Image::loadJPEG(const char* path) { return load(path, fk_PictureFormat::JPEG); }

// --- pixels ---

namespace {
int clampByte(int value) { return value < 0 ? 0 : (value > 255 ? 255 : value); }
}   // namespace

bool fk_Image::inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

int fk_Image::channel(int x, int y, int c) const {
    // Checking bounds first also keeps an empty image from using its null buffer, since inside
    // fails whenever width_ or height_ is 0.
    if (!inside(x, y)) return 0;
    return (*pixels_)[(static_cast<std::size_t>(y) * width_ + x) * 4 + c];
}

unsigned char* fk_Image::writablePixel(int x, int y) {
    // A count above one means the cache or another image holds this buffer, so a private copy is
    // made before any byte is written.
    if (pixels_.use_count() > 1) pixels_ = std::make_shared<std::vector<unsigned char>>(*pixels_);
    return pixels_->data() + (static_cast<std::size_t>(y) * width_ + x) * 4;
}

int fk_Image::getPixelRed(int x, int y) const { return channel(x, y, 0); }
int fk_Image::getPixelGreen(int x, int y) const { return channel(x, y, 1); }
int fk_Image::getPixelBlue(int x, int y) const { return channel(x, y, 2); }
int fk_Image::getPixelAlpha(int x, int y) const { return channel(x, y, 3); }

void fk_Image::setPixelAlpha(int x, int y, int value) {
    if (!inside(x, y)) return;
    writablePixel(x, y)[3] = static_cast<unsigned char>(clampByte(value));
    revision_ = freshRevision();
}

void fk_Image::setPixel(int x, int y, int r, int g, int b, int a) {
    if (!inside(x, y)) return;
    unsigned char* p = writablePixel(x, y);
    p[0] = static_cast<unsigned char>(clampByte(r));
    p[1] = static_cast<unsigned char>(clampByte(g));
    p[2] = static_cast<unsigned char>(clampByte(b));
    p[3] = static_cast<unsigned char>(clampByte(a));
    revision_ = freshRevision();
}
