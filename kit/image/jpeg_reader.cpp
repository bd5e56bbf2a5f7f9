// JPEG through libjpeg with an error manager of our own: a fault, and a warning that pixels were
// made up in place of lost data, jump back here instead of ending the process; other warnings are
// dropped. What survives the jump lives in the caller's Decoding record, not in locals of the
// function that set the jump.

#include <cstdio>   // jpeglib.h needs FILE and size_t first

#include <jpeglib.h>

#include <jerror.h>   // after jpeglib.h, whose configuration decides which codes it names

#include <csetjmp>

#include "kit/image/picture_codec.h"

namespace {

// Progressive files with thousands of scans take unbounded time for no picture; real ones
// have a dozen or so.
constexpr int kMostScans = 500;

struct ErrorManager {
    jpeg_error_mgr base;   // first, so libjpeg's pointer to it is a pointer to this record
    std::jmp_buf jump;
};

struct Decoding {
    jpeg_decompress_struct info;
    ErrorManager errors;
    jpeg_progress_mgr progress;
    fk_Picture picture;
    std::vector<unsigned char> row;
    bool cmyk = false;
    bool invertedCmyk = false;
};

[[noreturn]] void jumpBack(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1); }

// libjpeg goes on after these with pixels of its own making (grey, or the last rows repeated).
bool losesPixels(int warning) {
    switch (warning) {
    case JWRN_JPEG_EOF:        // the file ends before the picture does
    case JWRN_HIT_MARKER:      // a data segment ends early
    case JWRN_HUFF_BAD_CODE:   // corrupt coded data
#if JPEG_LIB_VERSION >= 70 || defined(C_ARITH_CODING_SUPPORTED) || defined(D_ARITH_CODING_SUPPORTED)
    case JWRN_ARITH_BAD_CODE:   // the same, where the library decodes arithmetic coding
#endif
    case JWRN_MUST_RESYNC:      // a restart marker lost
    case JWRN_NOT_SEQUENTIAL:   // scans that cannot give the whole picture
    case JWRN_BOGUS_PROGRESSION: return true;
    default: return false;
    }
}

// Level -1 is a warning; the others are trace messages.
void emitMessage(j_common_ptr info, int level) {
    if (level < 0 && losesPixels(info->err->msg_code)) jumpBack(info);
}
void dropMessage(j_common_ptr) {}

void limitScans(j_common_ptr common) {
    j_decompress_ptr info = reinterpret_cast<j_decompress_ptr>(common);
    if (info->is_decompressor && info->input_scan_number > kMostScans) jumpBack(common);
}

// True when every row was decoded.
bool decode(Decoding& d, const unsigned char* data, std::size_t size) {
    if (setjmp(d.errors.jump)) return false;
    jpeg_mem_src(&d.info, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&d.info, TRUE) != JPEG_HEADER_OK) return false;
    if (!fk_PictureSizeAllowed(d.info.image_width, d.info.image_height)) return false;

    d.cmyk = d.info.jpeg_color_space == JCS_CMYK || d.info.jpeg_color_space == JCS_YCCK;
    d.invertedCmyk = d.cmyk && d.info.saw_Adobe_marker;
    d.info.out_color_space = d.cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&d.info);
    const int channels = d.info.output_components;
    if ((channels != 3 && channels != 4) || !fk_PictureSizeAllowed(d.info.output_width, d.info.output_height))
        return false;

    const std::size_t width = d.info.output_width;
    const std::size_t height = d.info.output_height;
    d.picture.rgba.assign(width * height * 4, 0);
    for (std::size_t i = 3; i < d.picture.rgba.size(); i += 4) d.picture.rgba[i] = 255;
    d.picture.width = static_cast<int>(width);
    d.picture.height = static_cast<int>(height);
    d.row.resize(width * channels);

    while (d.info.output_scanline < d.info.output_height) {
        const std::size_t y = d.info.output_scanline;
        JSAMPROW rows[1] = {d.row.data()};
        if (jpeg_read_scanlines(&d.info, rows, 1) != 1) return false;
        unsigned char* dst = d.picture.rgba.data() + y * width * 4;
        const unsigned char* src = d.row.data();
        for (std::size_t x = 0; x < width; ++x, dst += 4, src += channels) {
            if (!d.cmyk) {
                dst[0] = src[0];
                dst[1] = src[1];
                dst[2] = src[2];
                continue;
            }
            // Adobe writers store CMYK inverted: the bytes are then the light, not the ink.
            int c = src[0], m = src[1], yl = src[2], k = src[3];
            if (!d.invertedCmyk) {
                c = 255 - c;
                m = 255 - m;
                yl = 255 - yl;
                k = 255 - k;
            }
            dst[0] = static_cast<unsigned char>(c * k / 255);
            dst[1] = static_cast<unsigned char>(m * k / 255);
            dst[2] = static_cast<unsigned char>(yl * k / 255);
        }
    }
    jpeg_finish_decompress(&d.info);
    return true;
}

}   // namespace

bool fk_DecodeJPEG(const unsigned char* data, std::size_t size, fk_Picture& out) {
    if (data == nullptr || size == 0) return false;   // libjpeg's memory source refuses no bytes
    Decoding d;
    d.info.err = jpeg_std_error(&d.errors.base);
    d.errors.base.error_exit = jumpBack;
    d.errors.base.emit_message = emitMessage;
    d.errors.base.output_message = dropMessage;
    d.progress.progress_monitor = limitScans;
    if (setjmp(d.errors.jump)) return false;   // creation itself failed: nothing to destroy
    jpeg_create_decompress(&d.info);
    d.info.progress = &d.progress;
    d.info.mem->max_memory_to_use = 512L * 1024 * 1024;
    const bool decoded = decode(d, data, size);
    jpeg_destroy_decompress(&d.info);
    if (!decoded) return false;
    out.width = d.picture.width;
    out.height = d.picture.height;
    out.rgba.swap(d.picture.rgba);
    return true;
}
