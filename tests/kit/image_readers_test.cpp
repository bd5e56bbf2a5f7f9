// Picture readers: good PNG, BMP and JPEG files decode to exact pixels from the top-left, and
// broken ones answer false and leave the image as it was.
#include <cstdio>
#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "kit/image/image.h"
#include "kit/image/picture_codec.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Plain ints, so the expected tables can hold any value; equality compares all four channels.
struct Rgba {
    int r, g, b, a;
    bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

// A picture as the reader should answer it: width, height and pixels row by row from the top.
struct Expected {
    int width, height;
    std::vector<Rgba> pixels;
};

// Test cases run as separate processes at the same time: each names its files by its own id.
std::string tempPath(const std::string& name) {
    // The process id keeps apart the files of tests that run at the same time in separate
    // processes.
    return testing::TempDir() + "quorvane_img_" + std::to_string(getpid()) + "_" + name;
}

// Every fixture file this process wrote, removed when the tests end.
std::set<std::string>& writtenFiles() {
    // A function-local static, so the set exists before the first write, whatever the order of
    // static initialisation.
    static std::set<std::string> files;
    return files;
}
struct RemoveFixtures : testing::Environment {
    void TearDown() override {
        for (const std::string& f : writtenFiles()) std::remove(f.c_str());
    }
};
// Registering during static initialisation makes TearDown run once, after every test in the
// process; gtest takes ownership of the new environment.
const testing::Environment* const kRemoveFixtures = testing::AddGlobalTestEnvironment(new RemoveFixtures);

void writeFile(const std::string& path, const Bytes& bytes) {
    // The path is recorded before writing, so the file is removed even if a later assertion stops
    // its test.
    writtenFiles().insert(path);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses make this a variable built from two iterators, not a function
    // declaration.
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void expectPicture(const fk_Image& image, const Expected& want, const std::string& what) {
    // An ASSERT here returns from this helper only, and skips the pixel loop when the size is
    // wrong.
    ASSERT_EQ(image.getWidth(), want.width) << what;
    ASSERT_EQ(image.getHeight(), want.height) << what;
    for (int y = 0; y < want.height; ++y)
        for (int x = 0; x < want.width; ++x) {
            const Rgba& w = want.pixels[y * want.width + x];
            Rgba got{image.getPixelRed(x, y), image.getPixelGreen(x, y), image.getPixelBlue(x, y),
                     image.getPixelAlpha(x, y)};
            EXPECT_TRUE(got == w) << what << " at (" << x << ", " << y << "): got " << got.r << "," << got.g << ","
                                  << got.b << "," << got.a << " want " << w.r << "," << w.g << "," << w.b << "," << w.a;
        }
}

// A marker picture: a failed read must leave exactly this behind.
void fillMarker(fk_Image& image) {
    // Two pixels with eight distinct values, so any change a failed read makes is visible.
    image.newImage(2, 1);
    image.setPixel(0, 0, 11, 22, 33, 44);
    image.setPixel(1, 0, 55, 66, 77, 88);
}
void expectMarker(const fk_Image& image, unsigned long revision, const std::string& what) {
    expectPicture(image, {2, 1, {{11, 22, 33, 44}, {55, 66, 77, 88}}}, what);
    // The revision must stay the same as well, so a failed read may not even count as a change.
    EXPECT_EQ(image.getRevision(), revision) << what;
}

// Three columns (odd, so BMP rows need padding) and two rows of distinct colours.
const Expected kColours{
    3, 2, {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0}, {255, 255, 255, 1}, {0, 0, 0, 2}, {10, 20, 30, 254}}};

Expected opaque(Expected e) {
    // Works on a copy, so kColours keeps its alpha.
    for (Rgba& p : e.pixels) p.a = 255;
    return e;
}

// --- PNG fixtures, written by libpng ---

struct PngPicture {
    int width, height, colourType, depth;
    bool interlaced;
    std::vector<Bytes> rows;   // samples as the file stores them
    std::vector<png_color> palette;
    Bytes paletteAlpha;
};

Bytes writePng(const PngPicture& s) {
    const std::string path = tempPath("write.png");
    writtenFiles().insert(path);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng jumps back here on any error; the fixture then reports a failure and answers no
    // bytes.
    if (setjmp(png_jmpbuf(png))) {
        ADD_FAILURE() << "libpng refused the fixture";
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return {};
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, s.width, s.height, s.depth, s.colourType,
                 s.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // PLTE is written only for palette pictures and tRNS only when palette alphas are given;
    // palette entries past the end of the tRNS list stay opaque.
    if (!s.palette.empty()) png_set_PLTE(png, info, s.palette.data(), static_cast<int>(s.palette.size()));
    if (!s.paletteAlpha.empty())
        png_set_tRNS(png, info, s.paletteAlpha.data(), static_cast<int>(s.paletteAlpha.size()), nullptr);
    png_write_info(png, info);
    // png_write_image takes non-const row pointers, so it writes from a copy of the rows.
    std::vector<Bytes> rows = s.rows;
    std::vector<png_bytep> pointers;
    for (Bytes& r : rows) pointers.push_back(r.data());
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    // All fixtures share one temporary path; the bytes are read back, and each test writes them
    // where it needs them.
    return readFile(path);
}

// Rows of 8-bit samples from the expected picture, channel by channel.
std::vector<Bytes> samples(const Expected& e, const std::function<Bytes(const Rgba&)>& channels) {
    // One row per picture row, with each pixel's bytes appended in turn: rgba over 3 columns gives
    // 12 bytes a row.
    std::vector<Bytes> rows(e.height);
    for (int y = 0; y < e.height; ++y)
        for (int x = 0; x < e.width; ++x) {
            Bytes c = channels(e.pixels[y * e.width + x]);
            rows[y].insert(rows[y].end(), c.begin(), c.end());
        }
    return rows;
}

Expected greys() {
    return {3,
            2,
            {{0, 0, 0, 255},
             {17, 17, 17, 255},
             {128, 128, 128, 255},
             {200, 200, 200, 255},
             {254, 254, 254, 255},
             {255, 255, 255, 255}}};
}

// A larger picture so that every Adam7 pass holds pixels.
Expected gradient() {
    // Red x * 28 stays at most 224, green y * 36 at most 216, and alpha 255 - x - y at least 241
    // on this 9 x 7 picture.
    Expected e{9, 7, {}};
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x) e.pixels.push_back({x * 28, y * 36, (x * y) % 256, 255 - x - y});
    return e;
}

struct PngCase {
    const char* name;
    std::function<PngPicture()> picture;
    Expected expected;
};

std::vector<PngCase> pngCases() {
    auto rgba = [](const Rgba& p) {
        return Bytes{Bytes::value_type(p.r), Bytes::value_type(p.g), Bytes::value_type(p.b), Bytes::value_type(p.a)};
    };
    auto rgb = [](const Rgba& p) {
        return Bytes{Bytes::value_type(p.r), Bytes::value_type(p.g), Bytes::value_type(p.b)};
    };
    auto grey = [](const Rgba& p) { return Bytes{Bytes::value_type(p.r)}; };
    std::vector<PngCase> cases;
    cases.push_back({"rgba 8",
                     [=] { return PngPicture{3, 2, PNG_COLOR_TYPE_RGBA, 8, false, samples(kColours, rgba), {}, {}}; },
                     kColours});
    cases.push_back({"rgb 8",
                     [=] { return PngPicture{3, 2, PNG_COLOR_TYPE_RGB, 8, false, samples(kColours, rgb), {}, {}}; },
                     opaque(kColours)});
    cases.push_back({"rgb 16",
                     [=] {
                         auto wide = [](const Rgba& p) {
                             // Each 8-bit value is stored as both bytes of a 16-bit sample, so 200
                             // becomes 200 * 257, and the expected pixels require it to read back
                             // as 200.
                             return Bytes{Bytes::value_type(p.r), Bytes::value_type(p.r), Bytes::value_type(p.g),
                                          Bytes::value_type(p.g), Bytes::value_type(p.b), Bytes::value_type(p.b)};
                         };
                         return PngPicture{3, 2, PNG_COLOR_TYPE_RGB, 16, false, samples(kColours, wide), {}, {}};
                     },
                     opaque(kColours)});
    cases.push_back({"grey 8",
                     [=] { return PngPicture{3, 2, PNG_COLOR_TYPE_GRAY, 8, false, samples(greys(), grey), {}, {}}; },
                     greys()});
    cases.push_back({"grey alpha 8",
                     [=] {
                         auto ga = [](const Rgba& p) {
                             // Alpha is half the grey, rounded down: 255 gives 127 and 17 gives 8.
                             return Bytes{Bytes::value_type(p.r), Bytes::value_type(p.r / 2)};
                         };
                         return PngPicture{3, 2, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, samples(greys(), ga), {}, {}};
                     },
                     [] {
                         Expected e = greys();
                         for (Rgba& p : e.pixels) p.a = p.r / 2;
                         return e;
                     }()});
    // 0xA0 is 1010 0000: the first three bits give white, black and white, and the rest is row
    // padding.
    cases.push_back({"grey 1 bit",
                     [] { return PngPicture{3, 1, PNG_COLOR_TYPE_GRAY, 1, false, {Bytes{0xA0}}, {}, {}}; },
                     Expected{3, 1, {{255, 255, 255, 255}, {0, 0, 0, 255}, {255, 255, 255, 255}}}});
    cases.push_back({"palette with transparency",
                     [] {
                         // Indices 2, 0, 1 point into red, green, blue; tRNS gives alpha 10 and 20
                         // to entries 0 and 1 only, so index 2 stays opaque blue.
                         return PngPicture{3,
                                           1,
                                           PNG_COLOR_TYPE_PALETTE,
                                           8,
                                           false,
                                           {Bytes{2, 0, 1}},
                                           {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}},
                                           Bytes{10, 20}};
                     },
                     Expected{3, 1, {{0, 0, 255, 255}, {255, 0, 0, 10}, {0, 255, 0, 20}}}});
    cases.push_back({"interlaced rgba",
                     [=] { return PngPicture{9, 7, PNG_COLOR_TYPE_RGBA, 8, true, samples(gradient(), rgba), {}, {}}; },
                     gradient()});
    return cases;
}

// Every case writes to the same path and overwrites the file of the case before.
TEST(PngReader, DecodesEveryColourTypeToExactPixels) {
    for (const PngCase& c : pngCases()) {
        const std::string path = tempPath("good.png");
        writeFile(path, writePng(c.picture()));
        // Starts from an empty 0 x 0 image, and a successful load must raise its revision.
        fk_Image image(0, 0);
        const unsigned long before = image.getRevision();
        ASSERT_TRUE(image.loadPNG(path)) << c.name;
        EXPECT_GT(image.getRevision(), before) << c.name;
        expectPicture(image, c.expected, c.name);
    }
}

// Where the chunk of that type starts (its length field) in a PNG file; 0 when it has none.
std::size_t pngChunk(const Bytes& b, const char* type) {
    // Starts past the 8-byte signature; a chunk is a 4-byte length, a 4-byte type, the data and a
    // 4-byte checksum, hence 12 + length. 0 can stand for none because the search begins at 8.
    for (std::size_t at = 8; at + 12 <= b.size();) {
        // The length is big-endian; b[at] is widened first, so its shift by 24 stays unsigned.
        const std::uint32_t length = (std::uint32_t(b[at]) << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
        if (std::equal(type, type + 4, b.begin() + at + 4)) return at;
        at += 12 + length;
    }
    return 0;
}

// The PNG with one more chunk put in before the chunk of type `before`, its checksum right or
// off by one bit.
Bytes withPngChunk(const Bytes& b, const char* before, const char* type, const std::string& data, bool goodCrc) {
    // Only the low length byte is set, so the data must stay under 256 bytes; the strings used
    // here are 4 and 14 bytes.
    Bytes chunk = {0, 0, 0, static_cast<unsigned char>(data.size())};
    chunk.insert(chunk.end(), type, type + 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    // The checksum covers the type and the data, not the length field.
    uLong crc = crc32(0, chunk.data() + 4, static_cast<uInt>(4 + data.size()));
    // Flipping the lowest bit makes the checksum wrong by exactly one bit.
    if (!goodCrc) crc ^= 1;
    for (int i = 0; i < 4; ++i) chunk.push_back((crc >> (24 - 8 * i)) & 0xff);
    Bytes out = b;
    out.insert(out.begin() + static_cast<std::ptrdiff_t>(pngChunk(b, before)), chunk.begin(), chunk.end());
    return out;
}

// A reader that dropped an optional chunk whose checksum fails would show the picture without
// its transparency (or whatever the chunk said): every checksum error fails the read.
TEST(PngReader, ChecksumErrorsOfOptionalChunksFailTheRead) {
    // The palette fixture with tRNS; each case below differs from it by one change.
    const Bytes png = writePng({3,
                                1,
                                PNG_COLOR_TYPE_PALETTE,
                                8,
                                false,
                                {Bytes{2, 0, 1}},
                                {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}},
                                Bytes{10, 20}});
    // Offset of the tRNS chunk's length field; its data starts 8 bytes later.
    const std::size_t transparency = pngChunk(png, "tRNS");
    ASSERT_GT(transparency, 0u);
    auto flipped = [](Bytes b, std::size_t at) {
        b[at] ^= 0x40;
        return b;
    };
    const Expected picture{3, 1, {{0, 0, 255, 255}, {255, 0, 0, 10}, {0, 255, 0, 20}}};
    struct Case {
        const char* name;
        Bytes bytes;
        bool read;
    };
    const Case cases[] = {
        {"intact", png, true},
        {"a transparency value flipped", flipped(png, transparency + 8), false},
        {"the transparency checksum flipped", flipped(png, transparency + 8 + 2 + 1), false},
        {"a private chunk before the image data, checksum right", withPngChunk(png, "IDAT", "quOr", "vane", true),
         true},
        {"a private chunk before the image data, checksum off", withPngChunk(png, "IDAT", "quOr", "vane", false),
         false},
        {"a text chunk after the image data, checksum right",
         withPngChunk(png, "IEND", "tEXt", std::string("Title\0Quorvane", 14), true), true},
        {"a text chunk after the image data, checksum off",
         withPngChunk(png, "IEND", "tEXt", std::string("Title\0Quorvane", 14), false), false},
    };
    for (const Case& c : cases) {
        const std::string path = tempPath("checksum.png");
        writeFile(path, c.bytes);
        fk_Image image;
        fillMarker(image);
        const unsigned long revision = image.getRevision();
        const bool read = image.loadPNG(path);
        EXPECT_EQ(read, c.read) << c.name;
        // A result other than the expected one is already reported, so the pixel checks are
        // skipped.
        if (read != c.read) continue;
        if (read) expectPicture(image, picture, c.name);
        else expectMarker(image, revision, c.name);
    }
}

// --- BMP fixtures, built byte by byte ---

void put16(Bytes& b, std::size_t at, std::uint32_t v) {
    // Little-endian, as every BMP field is.
    b[at] = v & 0xff;
    b[at + 1] = (v >> 8) & 0xff;
}
void put32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xff;
}

struct BmpPicture {
    std::int32_t width, height;   // height < 0: rows stored from the top
    int bitsPerPixel;
    std::uint32_t infoSize = 40;
    std::uint32_t compression = 0;
    std::vector<std::uint32_t> masks;   // inside the info header, or after a 40-byte one
    std::vector<Bytes> palette;         // blue, green, red (and a reserved byte unless core)
    std::vector<Bytes> rows;            // file order, unpadded
    std::uint32_t paletteUsed = 0;
};

Bytes buildBmp(const BmpPicture& s) {
    // A 14-byte file header followed by the info header, all zero until set.
    Bytes b(14 + s.infoSize, 0);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 14, s.infoSize);
    // The 12-byte core header holds a 16-bit width, height, plane count and bit count; longer
    // headers hold 32-bit sizes, plus compression at 30 and the count of palette entries used at
    // 46.
    if (s.infoSize == 12) {
        put16(b, 18, static_cast<std::uint32_t>(s.width));
        put16(b, 20, static_cast<std::uint32_t>(s.height));
        put16(b, 22, 1);
        put16(b, 24, s.bitsPerPixel);
    } else {
        put32(b, 18, static_cast<std::uint32_t>(s.width));
        put32(b, 22, static_cast<std::uint32_t>(s.height));
        put16(b, 26, 1);
        put16(b, 28, s.bitsPerPixel);
        put32(b, 30, s.compression);
        put32(b, 46, s.paletteUsed);
    }
    // Masks start at 54: inside a 108-byte header, or just after a 40-byte one, where the vector
    // is grown to hold them.
    for (std::size_t i = 0; i < s.masks.size(); ++i) {
        if (54 + 4 * i + 4 > b.size()) b.resize(54 + 4 * i + 4, 0);
        put32(b, 54 + 4 * i, s.masks[i]);
    }
    for (const Bytes& e : s.palette) b.insert(b.end(), e.begin(), e.end());
    // The pixel offset at 10 is where the rows start: after the headers, masks and palette.
    put32(b, 10, static_cast<std::uint32_t>(b.size()));
    for (const Bytes& r : s.rows) {
        Bytes padded = r;
        while (padded.size() % 4 != 0) padded.push_back(0);
        b.insert(b.end(), padded.begin(), padded.end());
    }
    // The file size at 2 is written last, once the rows are in.
    put32(b, 2, static_cast<std::uint32_t>(b.size()));
    return b;
}

// The expected picture's rows in file order (bottom row first unless top-down).
std::vector<Bytes> bmpRows(const Expected& e, bool topDown, const std::function<Bytes(const Rgba&)>& encode) {
    std::vector<Bytes> rows = samples(e, encode);
    // Bottom-up files store the picture's last row first.
    if (!topDown) std::reverse(rows.begin(), rows.end());
    return rows;
}

Bytes bgr(const Rgba& p) { return {Bytes::value_type(p.b), Bytes::value_type(p.g), Bytes::value_type(p.r)}; }
Bytes bgra(const Rgba& p) {
    return {Bytes::value_type(p.b), Bytes::value_type(p.g), Bytes::value_type(p.r), Bytes::value_type(p.a)};
}

// Six colours for the palette cases, in the order of kColours.
std::vector<Bytes> colourPalette(bool core) {
    std::vector<Bytes> palette;
    for (const Rgba& p : kColours.pixels) {
        Bytes e = bgr(p);
        // Palette entries for a 40-byte header carry a fourth reserved byte; core entries have
        // three.
        if (!core) e.push_back(0);
        palette.push_back(e);
    }
    return palette;
}

struct BmpCase {
    const char* name;
    BmpPicture picture;
    Expected expected;
};

std::vector<BmpCase> bmpCases() {
    const Expected solid = opaque(kColours);
    std::vector<BmpCase> cases;
    // Fields in order: width, height, bits per pixel, info header size, compression, masks,
    // palette, rows.
    cases.push_back({"24 bit bottom-up", {3, 2, 24, 40, 0, {}, {}, bmpRows(kColours, false, bgr)}, solid});
    cases.push_back({"24 bit top-down", {3, -2, 24, 40, 0, {}, {}, bmpRows(kColours, true, bgr)}, solid});
    cases.push_back({"24 bit core header", {3, 2, 24, 12, 0, {}, {}, bmpRows(kColours, false, bgr)}, solid});
    cases.push_back({"32 bit keeps its alpha", {3, 2, 32, 40, 0, {}, {}, bmpRows(kColours, false, bgra)}, kColours});
    {
        BmpPicture s{3, 2, 32, 40, 0, {}, {}, bmpRows(solid, false, [](const Rgba& p) {
                         Bytes e = bgra(p);
                         // Alpha zero in every pixel makes the reader treat the picture as opaque.
                         e[3] = 0;
                         return e;
                     })};
        cases.push_back({"32 bit with every alpha zero is opaque", s, solid});
    }
    // Compression 3 takes the masks; with no alpha mask the stored alpha bytes are ignored and the
    // picture is opaque.
    cases.push_back({"32 bit bit-fields after a 40-byte header",
                     {3, 2, 32, 40, 3, {0x00ff0000, 0x0000ff00, 0x000000ff}, {}, bmpRows(kColours, false, bgra)},
                     solid});
    {
        // Red in the low byte, alpha in the high byte, in a version 4 header.
        auto rgbaLow = [](const Rgba& p) {
            return Bytes{Bytes::value_type(p.r), Bytes::value_type(p.g), Bytes::value_type(p.b),
                         Bytes::value_type(p.a)};
        };
        cases.push_back({"32 bit bit-fields with alpha, version 4 header",
                         {3,
                          -2,
                          32,
                          108,
                          3,
                          {0x000000ff, 0x0000ff00, 0x00ff0000, 0xff000000},
                          {},
                          bmpRows(kColours, true, rgbaLow)},
                         kColours});
    }
    {
        // 5-6-5 style masks stretched to the whole byte: 4 bits of 0xf give 255.
        Expected e{1, 1, {{255, 0, 85, 255}}};
        // The pixel bytes 05 0f read as 0x0f05: red 0xf scales to 255, green 0 stays 0, and blue 5
        // becomes 5 * 17 = 85.
        cases.push_back({"32 bit narrow masks scale to the whole byte",
                         {1, 1, 32, 40, 3, {0xf00, 0x0f0, 0x00f}, {}, {Bytes{0x05, 0x0f, 0, 0}}},
                         e});
    }
    {
        auto indices = [](const Expected& e) {
            std::vector<Bytes> rows(e.height);
            // Pixel i gets index i, so the palette, in the order of kColours, gives the picture
            // back; rows are reversed for bottom-up storage.
            for (int i = 0; i < e.width * e.height; ++i) rows[i / e.width].push_back(static_cast<unsigned char>(i));
            std::reverse(rows.begin(), rows.end());
            return rows;
        };
        // paletteUsed 6 says how many palette entries the file holds.
        cases.push_back({"8 bit palette", {3, 2, 8, 40, 0, {}, colourPalette(false), indices(kColours), 6}, solid});
        cases.push_back({"8 bit palette, core header",
                         {3,
                          2,
                          8,
                          12,
                          0,
                          {},
                          [] {
                              auto p = colourPalette(true);
                              // A core header has no count of palette entries, so the table is
                              // filled out to all 256 entries that 8 bits can index.
                              p.resize(256, Bytes{0, 0, 0});
                              return p;
                          }(),
                          indices(kColours)},
                         solid});
        // Four bits: indices 0 1 2 / 3 4 5 packed two to a byte, last nibble unused.
        cases.push_back({"4 bit palette",
                         {3, 2, 4, 40, 0, {}, colourPalette(false), {Bytes{0x34, 0x50}, Bytes{0x01, 0x20}}, 6},
                         solid});
        // 0x40 is 0100 0000, so the indices are 0, 1, 0; entry 0, stored blue-green-red as 0, 0,
        // 255, is red, and entry 1 is blue.
        Expected bits{3, 1, {{255, 0, 0, 255}, {0, 0, 255, 255}, {255, 0, 0, 255}}};
        cases.push_back(
            {"1 bit palette", {3, 1, 1, 40, 0, {}, {Bytes{0, 0, 255, 0}, Bytes{255, 0, 0, 0}}, {Bytes{0x40}}}, bits});
    }
    return cases;
}

TEST(BmpReader, DecodesEveryLayoutToExactPixels) {
    for (const BmpCase& c : bmpCases()) {
        const std::string path = tempPath("good.bmp");
        writeFile(path, buildBmp(c.picture));
        fk_Image image(0, 0);
        ASSERT_TRUE(image.loadBMP(path)) << c.name;
        expectPicture(image, c.expected, c.name);
    }
}

// --- JPEG fixtures, written by libjpeg ---

enum class JpegColours { Rgb, Grey, AdobeCmyk };

// Colour blocks 8 pixels square (so the lossy code keeps them flat), quality 100. CMYK is
// written as Adobe's writers store it, each byte 255 minus the ink (libjpeg adds the Adobe
// marker): the expected red, green and blue become C, M and Y at K = 255.
Bytes writeJpeg(const Expected& blocks, JpegColours colours) {
    const bool grey = colours == JpegColours::Grey;
    const bool cmyk = colours == JpegColours::AdobeCmyk;
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // With the standard error manager, a fatal error while writing ends the process.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the output buffer; it is copied out and then freed with std::free after
    // the compressor is destroyed.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = blocks.width * 8;
    info.image_height = blocks.height * 8;
    info.input_components = grey ? 1 : (cmyk ? 4 : 3);
    info.in_color_space = grey ? JCS_GRAYSCALE : (cmyk ? JCS_CMYK : JCS_RGB);
    jpeg_set_defaults(&info);
    // Quality 100 with baseline-compatible tables keeps the flat 8 x 8 blocks close to their
    // colours.
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    Bytes row;
    for (int y = 0; y < blocks.height * 8; ++y) {
        row.clear();
        for (int x = 0; x < blocks.width * 8; ++x) {
            // Each expected pixel becomes an 8 x 8 block: file pixel (x, y) takes the colour at (x
            // / 8, y / 8).
            const Rgba& p = blocks.pixels[(y / 8) * blocks.width + x / 8];
            if (grey) row.push_back(static_cast<unsigned char>(p.r));
            else if (cmyk)
                row.insert(row.end(), {Bytes::value_type(p.r), Bytes::value_type(p.g), Bytes::value_type(p.b), 255});
            else row.insert(row.end(), {Bytes::value_type(p.r), Bytes::value_type(p.g), Bytes::value_type(p.b)});
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    Bytes out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

void expectBlocks(const fk_Image& image, const Expected& blocks, const std::string& what) {
    ASSERT_EQ(image.getWidth(), blocks.width * 8) << what;
    ASSERT_EQ(image.getHeight(), blocks.height * 8) << what;
    for (int by = 0; by < blocks.height; ++by)
        for (int bx = 0; bx < blocks.width; ++bx) {
            const Rgba& w = blocks.pixels[by * blocks.width + bx];
            // Samples the centre of each block, 4 pixels in and away from the block edges, and
            // allows a difference of 6 for lossy coding.
            const int x = bx * 8 + 4, y = by * 8 + 4;
            EXPECT_NEAR(image.getPixelRed(x, y), w.r, 6) << what << " block " << bx << "," << by;
            EXPECT_NEAR(image.getPixelGreen(x, y), w.g, 6) << what << " block " << bx << "," << by;
            EXPECT_NEAR(image.getPixelBlue(x, y), w.b, 6) << what << " block " << bx << "," << by;
            EXPECT_EQ(image.getPixelAlpha(x, y), 255) << what;
        }
}

TEST(JpegReader, DecodesColourGreyAndCmykFromTheTopLeft) {
    const std::string path = tempPath("good.jpg");
    const Expected colour = opaque(kColours);
    writeFile(path, writeJpeg(colour, JpegColours::Rgb));
    fk_Image image(0, 0);
    ASSERT_TRUE(image.loadJPEG(path));
    expectBlocks(image, colour, "colour");

    writeFile(path, writeJpeg(greys(), JpegColours::Grey));
    ASSERT_TRUE(image.loadJPEG(path));
    expectBlocks(image, greys(), "grey");

    // The same path is written again; writeFile truncates it first.
    writeFile(path, writeJpeg(colour, JpegColours::AdobeCmyk));
    ASSERT_TRUE(image.loadJPEG(path));
    expectBlocks(image, colour, "Adobe CMYK");
}

TEST(JpegReader, FilesThatDoNotDecodeWholeAnswerFalseAndLeaveTheImage) {
    const Expected colours = opaque(kColours);
    const Bytes good = writeJpeg(colours, JpegColours::Rgb);
    const std::string path = tempPath("corrupt.jpg");
    // The entropy-coded scan follows the start-of-scan marker and its 12-byte header.
    std::size_t scan = 0;
    // Keeps the last 0xFF 0xDA found; +14 skips the two marker bytes and the 12-byte header that
    // follows them.
    for (std::size_t i = 0; i + 1 < good.size(); ++i)
        if (good[i] == 0xff && good[i + 1] == 0xda) scan = i + 14;
    ASSERT_GT(scan, 0u);
    // The scan must hold more than 16 bytes, so the cuts and the scrambling below land inside it.
    ASSERT_LT(scan + 16, good.size());
    Bytes flipped = good;
    // Every third byte from 4 bytes into the scan is XORed with 0x5a, stopping before the last two
    // bytes, the end marker.
    for (std::size_t i = scan + 4; i + 2 < good.size(); i += 3) flipped[i] ^= 0x5a;
    struct Case {
        const char* name;
        Bytes bytes;
    };
    const Case cases[] = {
        {"empty file", {}},
        {"not a JPEG", Bytes(100, 'x')},
        {"only the start marker", Bytes(good.begin(), good.begin() + 2)},
        {"cut inside the header", Bytes(good.begin(), good.begin() + 40)},
        {"cut at the start of the scan", Bytes(good.begin(), good.begin() + scan)},
        {"cut inside the scan", Bytes(good.begin(), good.begin() + (scan + good.size()) / 2)},
        {"without its end marker", Bytes(good.begin(), good.end() - 2)},
        {"scan bytes scrambled", flipped},
    };
    for (const Case& c : cases) {
        writeFile(path, c.bytes);
        fk_Image image;
        // Each case gets a fresh marker image, since a failure must leave exactly that marker.
        fillMarker(image);
        const unsigned long revision = image.getRevision();
        EXPECT_FALSE(image.loadJPEG(path)) << c.name;
        expectMarker(image, revision, c.name);
    }
    fk_Image image;
    fillMarker(image);
    const unsigned long revision = image.getRevision();
    // A file that is not there fails in the same way.
    EXPECT_FALSE(image.loadJPEG(tempPath("no such file.jpg")));
    expectMarker(image, revision, "missing JPEG");

    // Stray bytes between two markers lose no pixel: libjpeg warns and skips them.
    ASSERT_EQ(good[2], 0xff);
    // The first segment's marker is at 2 and its big-endian length, which counts its own two
    // bytes, is at 4; the next marker follows at 4 + length.
    const std::size_t afterFirstSegment = 4 + (good[4] << 8 | good[5]);
    ASSERT_EQ(good[afterFirstSegment], 0xff);
    Bytes stray = good;
    // Three bytes that are not a marker are put in between two segments.
    stray.insert(stray.begin() + static_cast<std::ptrdiff_t>(afterFirstSegment), {0x12, 0x34, 0x56});
    writeFile(path, stray);
    ASSERT_TRUE(image.loadJPEG(path));
    expectBlocks(image, colours, "stray bytes between markers");
}

// --- broken files ---

// An IHDR chunk of the given size with a correct checksum, followed by nothing else.
Bytes pngHeaderOnly(std::uint32_t width, std::uint32_t height) {
    // The PNG signature, then the length 13 and the type of an IHDR chunk.
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    Bytes data(13, 0);
    for (int i = 0; i < 4; ++i) {
        data[i] = (width >> (24 - 8 * i)) & 0xff;
        data[4 + i] = (height >> (24 - 8 * i)) & 0xff;
    }
    // Depth 8 and RGBA; compression, filter and interlace stay 0.
    data[8] = 8;
    data[9] = PNG_COLOR_TYPE_RGBA;
    b.insert(b.end(), data.begin(), data.end());
    // The checksum runs over the 4 type bytes at 12 and then over the 13 data bytes.
    const uLong crc = crc32(crc32(0, b.data() + 12, 4), data.data(), 13);
    for (int i = 0; i < 4; ++i) b.push_back((crc >> (24 - 8 * i)) & 0xff);
    return b;
}

TEST(PictureReaders, BrokenFilesAnswerFalseAndLeaveTheImage) {
    // The 3 x 2 RGBA PNG of kColours that the PNG cases cut and patch.
    const Bytes png = writePng({3,
                                2,
                                PNG_COLOR_TYPE_RGBA,
                                8,
                                false,
                                samples(kColours,
                                        [](const Rgba& p) {
                                            return Bytes{Bytes::value_type(p.r), Bytes::value_type(p.g),
                                                         Bytes::value_type(p.b), Bytes::value_type(p.a)};
                                        }),
                                {},
                                {}});
    const BmpPicture goodBmp{3, 2, 24, 40, 0, {}, {}, bmpRows(kColours, false, bgr)};
    // A 24-bit bottom-up BMP of kColours: 54 header bytes and two rows of 9 bytes, each padded to
    // 12, for 78 bytes in all.
    const Bytes bmp = buildBmp(goodBmp);
    // cut keeps at most n bytes, and the whole file when n is larger.
    auto cut = [](const Bytes& b, std::size_t n) { return Bytes(b.begin(), b.begin() + std::min(n, b.size())); };
    auto patched = [](Bytes b, std::size_t at, std::uint32_t v) {
        put32(b, at, v);
        return b;
    };
    auto patched16 = [](Bytes b, std::size_t at, std::uint32_t v) {
        put16(b, at, v);
        return b;
    };
    // bmpWith rebuilds the good BMP after a change, so the headers and offsets agree with the
    // changed fields.
    auto bmpWith = [&](const std::function<void(BmpPicture&)>& change) {
        BmpPicture s = goodBmp;
        change(s);
        return buildBmp(s);
    };
    Bytes pngBadCrc = png;
    // 8 signature + 4 length + 4 type + 13 data = 29, the first byte of the IHDR checksum.
    pngBadCrc[29] ^= 1;   // inside the IHDR checksum
    Bytes pngBadData = png;
    // IDAT data starts at 41, after the 33 bytes up to the end of IHDR and IDAT's own 8-byte head;
    // the last 16 bytes, IDAT's checksum and the 12-byte IEND, stay intact.
    for (std::size_t i = 41; i < png.size() - 16; ++i) pngBadData[i] ^= 0xff;   // inside the IDAT data

    enum Kind { Png, Bmp };
    struct Case {
        const char* name;
        Kind kind;
        Bytes bytes;
    };
    // Cut at 33, the PNG ends just after IHDR, and size - 12 drops IEND. Written little-endian,
    // 0x474e5088 changes only the first magic byte, from 0x89 to 0x88, and 'M' | ('B' << 8) swaps
    // the BMP magic. 20000 x 20000 is past the 16384-per-side limit tested below. In the 78-byte
    // BMP, offset 58 leaves only 20 of the 24 pixel bytes, and width 5 needs 16 bytes a row, 32 in
    // all.
    const Case cases[] = {
        {"empty PNG", Png, {}},
        {"PNG magic only", Png, cut(png, 8)},
        {"PNG cut inside IHDR", Png, cut(png, 20)},
        {"PNG cut after IHDR", Png, cut(png, 33)},
        {"PNG cut inside IDAT", Png, cut(png, png.size() - 20)},
        {"PNG without IEND", Png, cut(png, png.size() - 12)},
        {"PNG wrong magic", Png, patched(png, 0, 0x474e5088)},
        {"PNG bad header checksum", Png, pngBadCrc},
        {"PNG scrambled image data", Png, pngBadData},
        {"PNG absurd size", Png, pngHeaderOnly(100000, 100000)},
        {"PNG zero width", Png, pngHeaderOnly(0, 2)},
        {"a BMP read as PNG", Png, bmp},
        {"empty BMP", Bmp, {}},
        {"BMP magic only", Bmp, cut(bmp, 2)},
        {"BMP cut inside the info header", Bmp, cut(bmp, 30)},
        {"BMP cut inside the pixels", Bmp, cut(bmp, bmp.size() - 5)},
        {"BMP wrong magic", Bmp, patched16(bmp, 0, 'M' | ('B' << 8))},
        {"BMP unknown info header size", Bmp, patched(bmp, 14, 44)},
        {"BMP info header longer than the file", Bmp, patched(bmp, 14, 124)},
        {"BMP zero width", Bmp, patched(bmp, 18, 0)},
        {"BMP negative width", Bmp, patched(bmp, 18, static_cast<std::uint32_t>(-3))},
        {"BMP zero height", Bmp, patched(bmp, 22, 0)},
        {"BMP most negative height", Bmp, patched(bmp, 22, 0x80000000u)},
        {"BMP absurd size", Bmp, patched(patched(bmp, 18, 20000), 22, 20000)},
        {"BMP too wide for its pixels", Bmp, patched(bmp, 18, 5)},
        {"BMP pixel offset past the end", Bmp, patched(bmp, 10, static_cast<std::uint32_t>(bmp.size() + 1))},
        {"BMP pixel offset inside the header", Bmp, patched(bmp, 10, 20)},
        {"BMP pixel offset leaves too few bytes", Bmp, patched(bmp, 10, 58)},
        {"BMP two planes", Bmp, patched16(bmp, 26, 2)},
        {"BMP 16 bits per pixel", Bmp, patched16(bmp, 28, 16)},
        {"BMP 0 bits per pixel", Bmp, patched16(bmp, 28, 0)},
        {"BMP run-length compressed", Bmp, patched(bmp, 30, 1)},
        {"BMP bit-fields on 24 bits", Bmp, patched(bmp, 30, 3)},
        {"BMP bit-fields masks missing", Bmp, bmpWith([](BmpPicture& s) {
             // The rows are cleared and no masks are given, so the file ends at the 54-byte header
             // with nothing after it.
             s.bitsPerPixel = 32;
             s.compression = 3;
             s.rows.clear();
         })},
        {"BMP bit-fields mask not contiguous", Bmp, bmpWith([](BmpPicture& s) {
             s.bitsPerPixel = 32;
             s.compression = 3;
             // Red's mask 0x00ff00ff has a gap of zero bits between its two runs of ones.
             s.masks = {0x00ff00ff, 0x0000ff00, 0x000000ff};
             s.rows = bmpRows(kColours, false, bgra);
         })},
        {"BMP bit-fields with an empty colour mask", Bmp, bmpWith([](BmpPicture& s) {
             s.bitsPerPixel = 32;
             s.compression = 3;
             s.masks = {0, 0x0000ff00, 0x000000ff};
             s.rows = bmpRows(kColours, false, bgra);
         })},
        {"BMP more palette entries than bits allow", Bmp, bmpWith([](BmpPicture& s) {
             s.bitsPerPixel = 8;
             // 257 entries are more than the 256 that 8 bits can index.
             s.paletteUsed = 257;
             s.palette = colourPalette(false);
             s.rows = {Bytes{0, 1, 2}, Bytes{3, 4, 5}};
         })},
        {"BMP palette longer than the file", Bmp, bmpWith([](BmpPicture& s) {
             s.bitsPerPixel = 8;
             // 200 four-byte entries are claimed, but only 6 are written and no rows follow.
             s.paletteUsed = 200;
             s.palette = colourPalette(false);
             s.rows.clear();
         })},
        {"BMP palette index out of range", Bmp, bmpWith([](BmpPicture& s) {
             s.bitsPerPixel = 8;
             s.paletteUsed = 6;
             s.palette = colourPalette(false);
             // Index 6 is one past the 6 entries.
             s.rows = {Bytes{0, 1, 2}, Bytes{3, 4, 6}};
         })},
        {"a PNG read as BMP", Bmp, png},
    };
    // Each broken file must fail and leave the marker image and its revision untouched.
    for (const Case& c : cases) {
        const std::string path = tempPath("broken");
        writeFile(path, c.bytes);
        fk_Image image;
        fillMarker(image);
        const unsigned long revision = image.getRevision();
        const bool read = c.kind == Png ? image.loadPNG(path) : image.loadBMP(path);
        EXPECT_FALSE(read) << c.name;
        expectMarker(image, revision, c.name);
    }
    // A missing file and a folder fail in both readers.
    for (const std::string& path : {tempPath("no such file"), testing::TempDir()}) {
        fk_Image image;
        fillMarker(image);
        const unsigned long revision = image.getRevision();
        EXPECT_FALSE(image.loadPNG(path)) << path;
        EXPECT_FALSE(image.loadBMP(path)) << path;
        expectMarker(image, revision, path);
    }
}

// --- pixels and sizes ---

TEST(ImagePixels, ReadsAndWritesOnlyInsideThePicture) {
    fk_Image image(3, 2);
    EXPECT_EQ(image.getWidth(), 3);
    EXPECT_EQ(image.getHeight(), 2);
    EXPECT_EQ(image.getPixelAlpha(2, 1), 0) << "a new picture is transparent black";

    // Colour values are clamped to 0..255: 300 gives 255 and -5 gives 0.
    image.setPixel(2, 1, 300, -5, 7, 128);
    EXPECT_EQ(image.getPixelRed(2, 1), 255);
    EXPECT_EQ(image.getPixelGreen(2, 1), 0);
    EXPECT_EQ(image.getPixelBlue(2, 1), 7);
    image.setPixelAlpha(2, 1, 999);
    EXPECT_EQ(image.getPixelAlpha(2, 1), 255);
    image.setPixelAlpha(2, 1, -1);
    EXPECT_EQ(image.getPixelAlpha(2, 1), 0);

    // Outside the picture: reads answer 0, writes change nothing, not even the revision.
    image.setPixelAlpha(1, 1, 77);
    const unsigned long revision = image.getRevision();
    // Positions one step outside each edge, plus the extremes of int.
    const int outside[][2] = {{-1, 0}, {0, -1}, {3, 0}, {0, 2}, {INT_MIN, INT_MIN}, {INT_MAX, 1}};
    for (const auto& p : outside) {
        image.setPixelAlpha(p[0], p[1], 5);
        image.setPixel(p[0], p[1], 1, 2, 3, 4);
        EXPECT_EQ(image.getPixelRed(p[0], p[1]), 0);
        EXPECT_EQ(image.getPixelAlpha(p[0], p[1]), 0);
    }
    EXPECT_EQ(image.getRevision(), revision);
    EXPECT_EQ(image.getPixelAlpha(1, 1), 77);
}

TEST(ImagePixels, SizesOutsideTheLimitsGiveAnEmptyPicture) {
    // 16385 is one past the per-side limit of 16384; zero and negative sizes are refused too.
    const int sizes[][2] = {{0, 0}, {-1, 5}, {5, -1}, {16385, 1}, {1, 16385}, {INT_MAX, INT_MAX}};
    for (const auto& s : sizes) {
        fk_Image image(4, 4);
        const unsigned long revision = image.getRevision();
        image.newImage(s[0], s[1]);
        EXPECT_TRUE(image.isEmpty()) << s[0] << " x " << s[1];
        EXPECT_EQ(image.data(), nullptr);
        // Even a refused size counts as a change and raises the revision.
        EXPECT_GT(image.getRevision(), revision);
        EXPECT_EQ(image.getPixelRed(0, 0), 0);
        image.setPixelAlpha(0, 0, 9);   // must not touch storage that is not there
    }
    EXPECT_TRUE(fk_PictureSizeAllowed(16384, 16384));
    EXPECT_FALSE(fk_PictureSizeAllowed(16384, 16385));
}

// The character loader lays a BMP mask's red bytes over a picture's alpha: a smaller mask
// changes only the pixels it covers.
TEST(ImagePixels, AlphaMaskFromABitmapCoversOnlyItsOwnPixels) {
    fk_Image texture;
    // The lambda writes the 3 x 2 texture and hands its path to loadBMP.
    ASSERT_TRUE(texture.loadBMP([] {
        const std::string path = tempPath("texture.bmp");
        writeFile(path, buildBmp({3, 2, 24, 40, 0, {}, {}, bmpRows(kColours, false, bgr)}));
        return path;
    }()));
    fk_Image mask;
    const Expected maskPicture{2, 1, {{40, 0, 0, 255}, {90, 0, 0, 255}}};
    const std::string maskPath = tempPath("texture_a.bmp");
    writeFile(maskPath, buildBmp({2, 1, 24, 40, 0, {}, {}, bmpRows(maskPicture, false, bgr)}));
    ASSERT_TRUE(mask.loadBMP(maskPath));
    for (int y = 0; y < mask.getHeight(); ++y)
        for (int x = 0; x < mask.getWidth(); ++x) texture.setPixelAlpha(x, y, mask.getPixelRed(x, y));
    Expected want = opaque(kColours);
    want.pixels[0].a = 40;
    want.pixels[1].a = 90;
    expectPicture(texture, want, "masked texture");
}

}   // namespace
