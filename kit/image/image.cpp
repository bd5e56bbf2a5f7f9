#include "kit/image/image.h"

#include <sys/stat.h>

#include <cstdio>
#include <utility>

#include "kit/image/picture_cache.h"
#include "kit/image/picture_codec.h"

bool fk_PictureSizeAllowed(long long width, long long height) {
    if (width < 1 || height < 1) return false;
    if (width > fk_PictureMaxSide || height > fk_PictureMaxSide) return false;
    return width * height <= fk_PictureMaxArea;
}

bool fk_ReadWholeStream(std::FILE* file, std::size_t maxBytes, std::vector<unsigned char>& bytes) {
    if (file == nullptr) return false;
    std::vector<unsigned char> read;
    // Room for the whole of a regular file at once; the reading below does not rely on it.
    struct stat status {};
    if (fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0 &&
        static_cast<unsigned long long>(status.st_size) <= maxBytes)
        read.reserve(static_cast<std::size_t>(status.st_size) + 1);
    unsigned char chunk[1 << 16];
    for (;;) {
        std::size_t got = std::fread(chunk, 1, sizeof chunk, file);
        if (got > maxBytes - read.size()) return false;
        read.insert(read.end(), chunk, chunk + got);
        if (got < sizeof chunk) {
            if (std::ferror(file) != 0) return false;
            break;
        }
    }
    bytes = std::move(read);
    return true;
}

bool fk_ReadWholeFile(const char* path, std::size_t maxBytes, std::vector<unsigned char>& bytes) {
    if (path == nullptr) return false;
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return false;
    const bool ok = fk_ReadWholeStream(file, maxBytes, bytes);
    std::fclose(file);
    return ok;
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
    const bool empty = picture.width <= 0 || picture.height <= 0 || !picture.rgba;
    width_ = empty ? 0 : picture.width;
    height_ = empty ? 0 : picture.height;
    if (empty) pixels_.reset();
    else pixels_ = picture.rgba;
    revision_ = freshRevision();
}

// --- readers ---

bool fk_Image::loadPNG(const char* path) {
    fk_SharedPicture picture;
    if (fk_ReadPicture(path, fk_PictureFormat::PNG, picture) != fk_PictureRead::Decoded) return false;
    adopt(picture);
    return true;
}

bool fk_Image::loadBMP(const char* path) {
    fk_SharedPicture picture;
    if (fk_ReadPicture(path, fk_PictureFormat::BMP, picture) != fk_PictureRead::Decoded) return false;
    adopt(picture);
    return true;
}

bool fk_Image::loadJPEG(const char* path) {
    fk_SharedPicture picture;
    const fk_PictureRead read = fk_ReadPicture(path, fk_PictureFormat::JPEG, picture);
    if (read == fk_PictureRead::Unopened) return false;
    // A file that opens but cannot be read whole (a folder, a read fault, an absurd length)
    // counts as a corrupt picture: true with an empty image.
    adopt(read == fk_PictureRead::Decoded ? picture : fk_SharedPicture());
    return true;
}

// --- pixels ---

namespace {
int clampByte(int value) { return value < 0 ? 0 : (value > 255 ? 255 : value); }
}

bool fk_Image::inside(int x, int y) const {
    return x >= 0 && y >= 0 && x < width_ && y < height_;
}

int fk_Image::channel(int x, int y, int c) const {
    if (!inside(x, y)) return 0;
    return (*pixels_)[(static_cast<std::size_t>(y) * width_ + x) * 4 + c];
}

unsigned char* fk_Image::writablePixel(int x, int y) {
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
