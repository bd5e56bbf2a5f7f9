/*
 * Encodes a Picture as an uncompressed 24-bit BMP: a 54-byte header, then the pixel rows
 * bottom-up, each padded to four bytes. writeBMP encodes and then writes the bytes, and alphaMask
 * turns a picture's alpha into an opaque grey picture, since the encoding drops alpha.
 */
#include "tools/bmp_writer.h"

#include <cstdint>

#include "tools/file_output.h"

namespace {

// BMP fields are little-endian, low byte first.
void put16(std::string& s, uint16_t v) {
    s.push_back(static_cast<char>(v & 0xff));
    s.push_back(static_cast<char>(v >> 8));
}

void put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

}   // namespace

bool encodeBMP(const Picture& picture, std::string& bytes) {
    bytes.clear();
    int w = picture.width(), h = picture.height();
    // A picture with no pixels is refused and leaves bytes empty.
    if (w <= 0 || h <= 0) return false;
    // Rows round up to four bytes: a width of 5 gives 15 bytes, padded to 16.
    uint32_t rowBytes = (static_cast<uint32_t>(w) * 3 + 3) & ~3u;
    uint32_t imageBytes = rowBytes * static_cast<uint32_t>(h);
    bytes += "BM";
    put32(bytes, 54 + imageBytes);
    put32(bytes, 0);
    put32(bytes, 54);
    put32(bytes, 40);
    put32(bytes, static_cast<uint32_t>(w));
    put32(bytes, static_cast<uint32_t>(h));
    put16(bytes, 1);
    put16(bytes, 24);
    put32(bytes, 0);
    put32(bytes, imageBytes);
    put32(bytes, 2835);
    put32(bytes, 2835);
    put32(bytes, 0);
    put32(bytes, 0);
    // A positive height means rows are stored bottom-up, in blue, green, red order.
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            Rgba c = picture.get(x, y);
            bytes.push_back(static_cast<char>(c.b));
            bytes.push_back(static_cast<char>(c.g));
            bytes.push_back(static_cast<char>(c.r));
        }
        for (uint32_t pad = static_cast<uint32_t>(w) * 3; pad < rowBytes; ++pad) bytes.push_back(0);
    }
    return true;
}

bool writeBMP(const std::string& path, const Picture& picture) {
    std::string bytes;
    // Nothing is written when encoding fails.
    return encodeBMP(picture, bytes) && writeFileBytes(path, bytes);
}

Picture alphaMask(const Picture& picture) {
    Picture mask(picture.width(), picture.height());
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            uint8_t a = picture.get(x, y).a;
            // Each alpha becomes a grey level from black to white.
            mask.set(x, y, Rgba{a, a, a, 255});
        }
    return mask;
}
