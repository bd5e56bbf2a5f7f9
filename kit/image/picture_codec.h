#pragma once

// Decoders behind fk_Image, working on bytes in memory so that they can be tested and fuzzed
// without files. Each fills a picture of RGBA pixels, 8 bits each, rows from the top, and
// checks the picture's size against the limits below before it allocates a pixel.

#include <cstddef>
#include <cstdio>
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

// Reads a whole file; false when it cannot be opened or read, or is longer than maxBytes.
// bytes is written only on success.
bool fk_ReadWholeFile(const char* path, std::size_t maxBytes, std::vector<unsigned char>& bytes);
// The same from a file opened for reading, from where it stands to its end.
bool fk_ReadWholeStream(std::FILE* file, std::size_t maxBytes, std::vector<unsigned char>& bytes);

// Longest picture file the loaders read: enough for the largest uncompressed BMP.
constexpr std::size_t fk_PictureMaxFileBytes =
    static_cast<std::size_t>(fk_PictureMaxArea) * 4 + (1u << 20);

// False on any malformed or truncated data; out is written only on success.
bool fk_DecodePNG(const unsigned char* data, std::size_t size, fk_Picture& out);
bool fk_DecodeBMP(const unsigned char* data, std::size_t size, fk_Picture& out);

// Never fails: a corrupt stream gives the rows decoded before the fault (the rest opaque
// black), or an empty picture when not even the header could be read.
void fk_DecodeJPEG(const unsigned char* data, std::size_t size, fk_Picture& out);
