#pragma once

// Decoders behind fk_Image, working on bytes in memory so that they can be tested and fuzzed
// without files. Each fills a picture of RGBA pixels, 8 bits each, rows from the top, and
// checks the picture's size against the limits below before it allocates a pixel.

#include <cstddef>
#include <vector>

struct fk_Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;   // width * height * 4 bytes
};

// Largest picture side and area the readers accept (a 16384 x 16384 picture is 1 GiB of pixels).
constexpr long long fk_PictureMaxSide = 16384;
constexpr long long fk_PictureMaxArea = fk_PictureMaxSide * fk_PictureMaxSide;

// True when width x height pixels may be allocated: both at least 1 and within the limits.
bool fk_PictureSizeAllowed(long long width, long long height);

// False on any malformed or truncated data; out is written only on success.
bool fk_DecodePNG(const unsigned char* data, std::size_t size, fk_Picture& out);
bool fk_DecodeBMP(const unsigned char* data, std::size_t size, fk_Picture& out);

// False when the picture cannot be decoded whole: a header that does not read, a fault, or data
// that ends or breaks before the last row (libjpeg's warnings that it made up pixels). Warnings
// that lose no pixel (stray bytes between markers, an unknown format version) are no failure.
bool fk_DecodeJPEG(const unsigned char* data, std::size_t size, fk_Picture& out);
