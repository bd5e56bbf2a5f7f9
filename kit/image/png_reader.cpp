// PNG through libpng: every colour type and bit depth converted to RGBA, 8 bits per channel.
// libpng reports faults by longjmp back to the setjmp below; everything that must survive the
// jump lives in the caller's Decoding record, not in locals of the function that set the jump.

#include <png.h>

#include <csetjmp>
#include <cstring>

#include "kit/image/picture_codec.h"

namespace {

struct Source {
    const unsigned char* data;
    std::size_t size;
    std::size_t at;
};

struct Decoding {
    png_structp png = nullptr;
    png_infop info = nullptr;
    Source source{nullptr, 0, 0};
    fk_Picture picture;
    std::vector<png_bytep> rows;
};

void readBytes(png_structp png, png_bytep into, png_size_t length) {
    Source* source = static_cast<Source*>(png_get_io_ptr(png));
    if (length > source->size - source->at) png_error(png, "truncated");
    std::memcpy(into, source->data + source->at, length);
    source->at += length;
}

void silentError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void silentWarning(png_structp, png_const_charp) {}

bool decode(Decoding& d) {
    if (setjmp(png_jmpbuf(d.png))) return false;
    png_set_read_fn(d.png, &d.source, readBytes);
    // libpng drops an optional chunk whose checksum fails with only a warning, which would
    // answer a damaged file (say, one whose transparency is lost) as read: any checksum error
    // fails the read.
    png_set_crc_action(d.png, PNG_CRC_ERROR_QUIT, PNG_CRC_ERROR_QUIT);
    png_set_user_limits(d.png, fk_PictureMaxSide, fk_PictureMaxSide);
    png_read_info(d.png, d.info);

    const png_uint_32 width = png_get_image_width(d.png, d.info);
    const png_uint_32 height = png_get_image_height(d.png, d.info);
    if (!fk_PictureSizeAllowed(width, height)) return false;

    const int colourType = png_get_color_type(d.png, d.info);
    const int depth = png_get_bit_depth(d.png, d.info);
    if (depth == 16) png_set_strip_16(d.png);
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(d.png);
    if (colourType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(d.png);
    if (png_get_valid(d.png, d.info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(d.png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(d.png);
    png_set_add_alpha(d.png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(d.png);
    png_read_update_info(d.png, d.info);
    if (png_get_rowbytes(d.png, d.info) != static_cast<png_size_t>(width) * 4) return false;

    d.picture.width = static_cast<int>(width);
    d.picture.height = static_cast<int>(height);
    d.picture.rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
    d.rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        d.rows[y] = d.picture.rgba.data() + static_cast<std::size_t>(y) * width * 4;
    png_read_image(d.png, d.rows.data());
    png_read_end(d.png, nullptr);
    return true;
}

}   // namespace

bool fk_DecodePNG(const unsigned char* data, std::size_t size, fk_Picture& out) {
    if (data == nullptr || size < 8 || png_sig_cmp(data, 0, 8) != 0) return false;
    Decoding d;
    d.source = Source{data, size, 0};
    d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, silentError, silentWarning);
    if (d.png == nullptr) return false;
    d.info = png_create_info_struct(d.png);
    bool ok = d.info != nullptr && decode(d);
    png_destroy_read_struct(&d.png, d.info != nullptr ? &d.info : nullptr, nullptr);
    if (!ok) return false;
    out.width = d.picture.width;
    out.height = d.picture.height;
    out.rgba.swap(d.picture.rgba);
    return true;
}
