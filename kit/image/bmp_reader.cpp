// Windows bitmaps: the info headers of every version (12, 40, 52, 56, 108 and 124 bytes),
// uncompressed 1, 4, 8 (palettised), 24 and 32 bits per pixel, bottom-up or top-down, and 32-bit
// pictures with bit-field masks. Every offset and size is checked against the file's length
// before it is used.

#include <cstdint>

#include "kit/image/picture_codec.h"

namespace {

constexpr std::uint32_t kCompressionNone = 0;
constexpr std::uint32_t kCompressionBitFields = 3;
constexpr std::uint32_t kCompressionAlphaBitFields = 6;

std::uint32_t u16(const unsigned char* p) { return p[0] | (p[1] << 8); }
std::uint32_t u32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::int32_t i32(const unsigned char* p) { return static_cast<std::int32_t>(u32(p)); }

// One colour channel of a bit-field pixel: a run of contiguous bits scaled to 0..255.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint32_t max = 0;

    // False for a mask whose bits are not one contiguous run. An empty mask is allowed.
    bool set(std::uint32_t m) {
        mask = m;
        if (m == 0) return true;
        shift = 0;
        while (((m >> shift) & 1u) == 0) ++shift;
        std::uint64_t run = static_cast<std::uint64_t>(m) >> shift;
        if ((run & (run + 1)) != 0) return false;
        max = static_cast<std::uint32_t>(run);
        return true;
    }
    unsigned char read(std::uint32_t pixel) const {
        std::uint64_t v = (pixel & mask) >> shift;
        return static_cast<unsigned char>((v * 255 + max / 2) / max);
    }
};

struct Header {
    long long width = 0, height = 0;   // height of the picture, always positive
    bool topDown = false;
    int bitsPerPixel = 0;
    std::uint32_t compression = kCompressionNone;
    std::size_t paletteStart = 0, paletteEntries = 0, paletteEntrySize = 4;
    std::size_t headerEnd = 0;   // first byte after the headers, masks and palette
    std::uint32_t masks[4] = {0, 0, 0, 0};
    bool hasAlphaMask = false;
};

bool readHeader(const unsigned char* data, std::size_t size, Header& h) {
    if (size < 18 || data[0] != 'B' || data[1] != 'M') return false;
    const std::uint32_t infoSize = u32(data + 14);
    if (infoSize > size - 14) return false;
    const unsigned char* info = data + 14;
    std::uint32_t paletteUsed = 0;
    if (infoSize == 12) {
        h.width = u16(info + 4);
        h.height = u16(info + 6);
        if (u16(info + 8) != 1) return false;
        h.bitsPerPixel = static_cast<int>(u16(info + 10));
        h.paletteEntrySize = 3;
    } else if (infoSize == 40 || infoSize == 52 || infoSize == 56 || infoSize == 108 || infoSize == 124) {
        h.width = i32(info + 4);
        const long long height = i32(info + 8);
        h.topDown = height < 0;
        h.height = height < 0 ? -height : height;
        if (u16(info + 12) != 1) return false;
        h.bitsPerPixel = static_cast<int>(u16(info + 14));
        h.compression = u32(info + 16);
        paletteUsed = u32(info + 32);
    } else {
        return false;
    }
    h.headerEnd = 14 + static_cast<std::size_t>(infoSize);

    switch (h.compression) {
    case kCompressionNone:
        if (h.bitsPerPixel != 1 && h.bitsPerPixel != 4 && h.bitsPerPixel != 8 && h.bitsPerPixel != 24 &&
            h.bitsPerPixel != 32)
            return false;
        break;
    case kCompressionBitFields:
    case kCompressionAlphaBitFields: {
        if (h.bitsPerPixel != 32) return false;
        // The masks follow a 40-byte header and lie inside the larger ones, at the same place.
        const std::size_t count = h.compression == kCompressionAlphaBitFields || infoSize >= 56 ? 4 : 3;
        if (infoSize == 40) h.headerEnd += count * 4;
        if (h.headerEnd > size || 54 + count * 4 > size) return false;
        for (std::size_t i = 0; i < count; ++i) h.masks[i] = u32(data + 54 + 4 * i);
        h.hasAlphaMask = count == 4 && h.masks[3] != 0;
        break;
    }
    default: return false;   // run-length, JPEG and PNG payloads are not read
    }

    if (h.bitsPerPixel <= 8) {
        const std::size_t most = std::size_t{1} << h.bitsPerPixel;
        if (paletteUsed > most) return false;
        h.paletteEntries = paletteUsed == 0 ? most : paletteUsed;
        h.paletteStart = h.headerEnd;
        if (h.paletteEntries * h.paletteEntrySize > size - h.headerEnd) return false;
        h.headerEnd += h.paletteEntries * h.paletteEntrySize;
    }
    return fk_PictureSizeAllowed(h.width, h.height);
}

}   // namespace

bool fk_DecodeBMP(const unsigned char* data, std::size_t size, fk_Picture& out) {
    if (data == nullptr) return false;
    Header h;
    if (!readHeader(data, size, h)) return false;

    const std::size_t pixelStart = u32(data + 10);
    if (pixelStart < h.headerEnd || pixelStart > size) return false;
    const std::size_t width = static_cast<std::size_t>(h.width);
    const std::size_t height = static_cast<std::size_t>(h.height);
    const std::size_t rowBytes = (width * h.bitsPerPixel + 7) / 8;
    const std::size_t stride = (width * h.bitsPerPixel + 31) / 32 * 4;
    // The last row may lack its padding; every other row must be whole.
    if ((height - 1) * stride + rowBytes > size - pixelStart) return false;

    Channel channels[4];
    if (h.compression != kCompressionNone) {
        for (int c = 0; c < 4; ++c)
            if (!channels[c].set(h.masks[c])) return false;
        if (channels[0].mask == 0 || channels[1].mask == 0 || channels[2].mask == 0) return false;
    }

    std::vector<unsigned char> rgba(width * height * 4);
    bool anyAlpha = false;
    for (std::size_t row = 0; row < height; ++row) {
        const unsigned char* src = data + pixelStart + row * stride;
        const std::size_t y = h.topDown ? row : height - 1 - row;
        unsigned char* dst = rgba.data() + y * width * 4;
        for (std::size_t x = 0; x < width; ++x, dst += 4) {
            if (h.bitsPerPixel <= 8) {
                const std::size_t bit = x * h.bitsPerPixel;
                const unsigned shift = 8 - h.bitsPerPixel - static_cast<unsigned>(bit % 8);
                const std::size_t index = (src[bit / 8] >> shift) & ((1u << h.bitsPerPixel) - 1);
                if (index >= h.paletteEntries) return false;
                const unsigned char* entry = data + h.paletteStart + index * h.paletteEntrySize;
                dst[0] = entry[2];
                dst[1] = entry[1];
                dst[2] = entry[0];
                dst[3] = 255;
            } else if (h.bitsPerPixel == 24) {
                const unsigned char* p = src + x * 3;
                dst[0] = p[2];
                dst[1] = p[1];
                dst[2] = p[0];
                dst[3] = 255;
            } else if (h.compression == kCompressionNone) {
                const unsigned char* p = src + x * 4;
                dst[0] = p[2];
                dst[1] = p[1];
                dst[2] = p[0];
                dst[3] = p[3];
                anyAlpha = anyAlpha || p[3] != 0;
            } else {
                const std::uint32_t pixel = u32(src + x * 4);
                for (int c = 0; c < 3; ++c) dst[c] = channels[c].read(pixel);
                dst[3] = h.hasAlphaMask ? channels[3].read(pixel) : 255;
            }
        }
    }
    // Many writers leave the fourth byte of a plain 32-bit bitmap at zero: such a picture is
    // opaque, not invisible.
    if (h.bitsPerPixel == 32 && h.compression == kCompressionNone && !anyAlpha)
        for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;

    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.rgba.swap(rgba);
    return true;
}
