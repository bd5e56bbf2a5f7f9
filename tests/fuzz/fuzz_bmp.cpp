// Any bytes as a BMP (and, with the same bytes, as PNG and JPEG): a decoded picture's size and
// pixel count always agree, and a refused one leaves the picture untouched.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "kit/image/picture_codec.h"

namespace {
void check(const fk_Picture& p) {
    if (p.width == 0 && p.height == 0 && p.rgba.empty()) return;
    if (!fk_PictureSizeAllowed(p.width, p.height)) std::abort();
    if (p.rgba.size() != static_cast<std::size_t>(p.width) * p.height * 4) std::abort();
}
}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fk_Picture bmp;
    if (fk_DecodeBMP(data, size, bmp)) check(bmp);
    else if (bmp.width != 0 || !bmp.rgba.empty()) std::abort();

    fk_Picture png;
    if (fk_DecodePNG(data, size, png)) check(png);
    else if (png.width != 0 || !png.rgba.empty()) std::abort();

    fk_Picture jpeg;
    if (fk_DecodeJPEG(data, size, jpeg)) check(jpeg);
    else if (jpeg.width != 0 || !jpeg.rgba.empty()) std::abort();
    return 0;
}
