/*
 * Encodes a Picture as an 8-bit RGBA PNG held in memory and, for writePNG, saves those bytes to a
 * file. libpng is pointed at a std::string through its custom write callbacks, so encodePNG never
 * touches the file system. writePNG writes the file only after the whole image has been encoded.
 */
#include "tools/png_writer.h"

#include <png.h>

#include "tools/file_output.h"

namespace {

// libpng calls this for each block of output it produces; the io pointer is the string given at
// set-up, so blocks are appended in order.
void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

// Nothing is buffered outside the string, so a flush has nothing to do.
void flushNothing(png_structp) {}

}   // namespace

bool encodePNG(const Picture& picture, std::string& bytes) {
    bytes.clear();
    // A picture with no pixels is refused before libpng is involved, leaving bytes empty.
    if (picture.width() <= 0 || picture.height() <= 0) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // libpng reports errors by longjmp; nothing here owns memory across the jump but libpng's own.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        bytes.clear();
        return false;
    }
    png_set_write_fn(png, &bytes, appendBytes, flushNothing);
    // Eight bits per channel with RGBA makes each row width * 4 bytes, which the row offsets below
    // depend on.
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width()), static_cast<png_uint_32>(picture.height()), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    const auto& px = picture.pixels();
    // Row y starts at byte y * width * 4: at width 100, row 3 starts at byte 1200.
    for (int y = 0; y < picture.height(); ++y)
        png_write_row(png, const_cast<png_bytep>(&px[static_cast<size_t>(y) * picture.width() * 4]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool writePNG(const std::string& path, const Picture& picture) {
    std::string bytes;
    // The && stops at a failed encoding, so no file is written then.
    return encodePNG(picture, bytes) && writeFileBytes(path, bytes);
}
