#include "kit/image/image.h"

#include <cstdio>
#include <utility>

#include "kit/image/picture_codec.h"

bool fk_PictureSizeAllowed(long long width, long long height) {
    if (width < 1 || height < 1) return false;
    if (width > fk_PictureMaxSide || height > fk_PictureMaxSide) return false;
    return width * height <= fk_PictureMaxArea;
}

bool fk_ReadWholeFile(const char* path, std::size_t maxBytes, std::vector<unsigned char>& bytes) {
    if (path == nullptr) return false;
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return false;
    std::vector<unsigned char> read;
    unsigned char chunk[1 << 16];
    bool ok = true;
    for (;;) {
        std::size_t got = std::fread(chunk, 1, sizeof chunk, file);
        if (got > maxBytes - read.size()) { ok = false; break; }
        read.insert(read.end(), chunk, chunk + got);
        if (got < sizeof chunk) {
            ok = std::ferror(file) == 0;
            break;
        }
    }
    std::fclose(file);
    if (ok) bytes = std::move(read);
    return ok;
}

fk_Image::fk_Image(int width, int height) { newImage(width, height); }

// The base's destructor hands any GPU texture made from this picture to the drawing layer.
fk_Image::~fk_Image() = default;

void fk_Image::newImage(int width, int height) {
    if (fk_PictureSizeAllowed(width, height)) {
        width_ = width;
        height_ = height;
        pixels_.assign(static_cast<std::size_t>(width) * height * 4, 0);
    } else {
        width_ = 0;
        height_ = 0;
        pixels_.clear();
    }
    ++revision_;
}

void fk_Image::adopt(fk_Picture& picture) {
    width_ = picture.width;
    height_ = picture.height;
    pixels_.swap(picture.rgba);
    if (width_ <= 0 || height_ <= 0) {
        width_ = 0;
        height_ = 0;
        pixels_.clear();
    }
    ++revision_;
}

// --- readers ---

bool fk_Image::loadPNG(const char* path) {
    std::vector<unsigned char> bytes;
    if (!fk_ReadWholeFile(path, fk_PictureMaxFileBytes, bytes)) return false;
    fk_Picture picture;
    if (!fk_DecodePNG(bytes.data(), bytes.size(), picture)) return false;
    adopt(picture);
    return true;
}

bool fk_Image::loadBMP(const char* path) {
    std::vector<unsigned char> bytes;
    if (!fk_ReadWholeFile(path, fk_PictureMaxFileBytes, bytes)) return false;
    fk_Picture picture;
    if (!fk_DecodeBMP(bytes.data(), bytes.size(), picture)) return false;
    adopt(picture);
    return true;
}

bool fk_Image::loadJPEG(const char* path) {
    std::vector<unsigned char> bytes;
    if (path == nullptr) return false;
    std::FILE* probe = std::fopen(path, "rb");
    if (probe == nullptr) return false;
    std::fclose(probe);
    fk_Picture picture;
    // A file that opens but cannot be read whole (a folder, a read fault, an absurd length)
    // counts as a corrupt picture: true with an empty image.
    if (fk_ReadWholeFile(path, fk_PictureMaxFileBytes, bytes))
        fk_DecodeJPEG(bytes.data(), bytes.size(), picture);
    adopt(picture);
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
    return pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4 + c];
}

int fk_Image::getPixelRed(int x, int y) const { return channel(x, y, 0); }
int fk_Image::getPixelGreen(int x, int y) const { return channel(x, y, 1); }
int fk_Image::getPixelBlue(int x, int y) const { return channel(x, y, 2); }
int fk_Image::getPixelAlpha(int x, int y) const { return channel(x, y, 3); }

void fk_Image::setPixelAlpha(int x, int y, int value) {
    if (!inside(x, y)) return;
    pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4 + 3] =
        static_cast<unsigned char>(clampByte(value));
    ++revision_;
}

void fk_Image::setPixel(int x, int y, int r, int g, int b, int a) {
    if (!inside(x, y)) return;
    unsigned char* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    p[0] = static_cast<unsigned char>(clampByte(r));
    p[1] = static_cast<unsigned char>(clampByte(g));
    p[2] = static_cast<unsigned char>(clampByte(b));
    p[3] = static_cast<unsigned char>(clampByte(a));
    ++revision_;
}
