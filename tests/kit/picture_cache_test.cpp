// The picture cache: a file read by many images is decoded once and its pixels shared; a file
// that changed is decoded again; a file that failed to decode is answered as failed again
// without another decode, and never served afterwards as a success; and each image still owns
// its pixels as a value.
#include <cstdio>   // jpeglib.h needs FILE and size_t first

#include <fcntl.h>
#include <jpeglib.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/image/image.h"
#include "kit/image/picture_cache.h"
#include "kit/shape/rect_texture.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Test cases run as separate processes at the same time: each names its files by its own id.
std::string tempPath(const std::string& name) {
    // The process id keeps the files of test processes running at the same time apart, while
    // within one process a name always maps to the same path, so a test that reuses a name
    // overwrites its own earlier file.
    return testing::TempDir() + "quorvane_cache_" + std::to_string(getpid()) + "_" + name;
}

// A function-local static exists before the first writeFile call, whatever order namespace-scope
// objects are built in, and being a set it records a path written many times only once.
std::set<std::string>& writtenFiles() {
    static std::set<std::string> files;
    return files;
}
// Runs once after every test has finished and removes each recorded path: std::remove takes a file
// or FIFO, rmdir takes a folder a test left in its place, and whichever call does not apply simply
// fails unchecked.
struct RemoveFixtures : testing::Environment {
    void TearDown() override {
        for (const std::string& f : writtenFiles()) {
            std::remove(f.c_str());
            rmdir(f.c_str());
        }
    }
};
// Registering from a namespace-scope initialiser puts the environment in place before the tests
// run; gtest takes ownership of the object passed to it.
const testing::Environment* const kRemoveFixtures = testing::AddGlobalTestEnvironment(new RemoveFixtures);

// The path is recorded before the write, so it is cleaned up even if the write fails; trunc
// ensures a shorter picture written over a longer one leaves no old bytes at its end.
void writeFile(const std::string& path, const Bytes& bytes) {
    writtenFiles().insert(path);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// --- fixtures: w x h pictures of one opaque colour, in each format ---

struct Colour {
    int r, g, b;
};

// Builds w*h RGBA pixels, each with alpha 255; for example 24x16 gives 384 pixels, 1536 bytes.
// Returns an empty vector if libpng fails.
Bytes pngOf(int w, int h, Colour c) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGBA;
    Bytes pixels;
    for (int i = 0; i < w * h; ++i)
        pixels.insert(pixels.end(), {Bytes::value_type(c.r), Bytes::value_type(c.g), Bytes::value_type(c.b), 255});
    png_alloc_size_t size = 0;
    // This first call gets a null buffer, so libpng only reports the encoded size; the second call
    // writes into a buffer of that size. A row stride of 0 lets libpng work the stride out from
    // width and format.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr)) return {};
    Bytes out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr)) return {};
    // Trims the buffer to the byte count the writing call reports.
    out.resize(size);
    return out;
}

// Stores v little-endian: byte i takes bits 8i to 8i+7, so 54 becomes 36 00 00 00 in hex.
void put32(Bytes& b, std::size_t at, unsigned v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

// 24-bit, bottom-up rows padded to four bytes.
Bytes bmpOf(int w, int h, Colour c) {
    // Rounds the row up to a multiple of four bytes: w=9 gives 27 bytes, padded to 28; w=24 gives
    // exactly 72.
    const int row = (w * 3 + 3) / 4 * 4;
    // 54 bytes cover the 14-byte file header and the 40-byte info header. Zero-filling leaves
    // compression, palette counts and row padding at zero.
    Bytes b(54 + static_cast<std::size_t>(row) * h, 0);
    b[0] = 'B';
    b[1] = 'M';
    // Header fields: total size at 2, pixel data offset at 10, info header size at 14, width at 18
    // and a positive height at 22, which marks the rows as bottom-up; 1 plane at 26 and 24 bits
    // per pixel at 28.
    put32(b, 2, static_cast<unsigned>(b.size()));
    put32(b, 10, 54);
    put32(b, 14, 40);
    put32(b, 18, static_cast<unsigned>(w));
    put32(b, 22, static_cast<unsigned>(h));
    b[26] = 1;
    b[28] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &b[54 + static_cast<std::size_t>(y) * row + x * 3];
            // BMP stores each pixel as blue, green, red; because every pixel has the same colour,
            // writing the rows bottom-up needs no special handling here.
            p[0] = static_cast<unsigned char>(c.b);
            p[1] = static_cast<unsigned char>(c.g);
            p[2] = static_cast<unsigned char>(c.r);
        }
    return b;
}

// Best quality, so that a flat colour comes back within a step or two.
Bytes jpegOf(int w, int h, Colour c) {
    // libjpeg compression into memory: jpeg_mem_dest allocates the output buffer, which is
    // released with free only after its bytes are copied and the compressor is destroyed.
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* memory = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &memory, &size);
    info.image_width = static_cast<JDIMENSION>(w);
    info.image_height = static_cast<JDIMENSION>(h);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    // TRUE forces baseline-compatible tables; quality 100 keeps a flat colour inside the tolerance
    // of 2 that expectColour allows.
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    Bytes row;
    for (int x = 0; x < w; ++x)
        row.insert(row.end(), {Bytes::value_type(c.r), Bytes::value_type(c.g), Bytes::value_type(c.b)});
    // The same row is written once per scanline until the compressor has received all image_height
    // rows.
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    Bytes out(memory, memory + size);
    jpeg_destroy_compress(&info);
    std::free(memory);
    return out;
}

// Binds a file suffix, the cache's format tag, a writer for that format and a pointer to the
// fk_Image member that reads it, so each test runs the same steps over every format.
struct Format {
    const char* name;
    fk_PictureFormat format;
    Bytes (*write)(int, int, Colour);
    bool (fk_Image::*load)(const char*);
};

const Format kFormats[] = {
    {"png", fk_PictureFormat::PNG, pngOf, &fk_Image::loadPNG},
    {"bmp", fk_PictureFormat::BMP, bmpOf, &fk_Image::loadBMP},
    {"jpeg", fk_PictureFormat::JPEG, jpegOf, &fk_Image::loadJPEG},
};

// Calls the format's reader through the member-function pointer on the given image.
bool load(const Format& f, fk_Image& image, const std::string& path) { return (image.*f.load)(path.c_str()); }

// The image is w x h of (about, for JPEG) the colour everywhere it is looked at.
void expectColour(const fk_Image& image, int w, int h, Colour c, const std::string& what) {
    ASSERT_EQ(image.getWidth(), w) << what;
    ASSERT_EQ(image.getHeight(), h) << what;
    // Samples the four corners and the centre: for 24x16 these are (0,0), (23,0), (0,15), (23,15)
    // and (12,8).
    const int spots[][2] = {{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}, {w / 2, h / 2}};
    for (const auto& s : spots) {
        EXPECT_NEAR(image.getPixelRed(s[0], s[1]), c.r, 2) << what;
        EXPECT_NEAR(image.getPixelGreen(s[0], s[1]), c.g, 2) << what;
        EXPECT_NEAR(image.getPixelBlue(s[0], s[1]), c.b, 2) << what;
        EXPECT_EQ(image.getPixelAlpha(s[0], s[1]), 255) << what;
    }
}

// A marker a failed read must leave exactly as it was.
void fillMarker(fk_Image& image) {
    // A 2x1 picture with values that appear in no fixture, so any overwrite from a failed read
    // would show.
    image.newImage(2, 1);
    image.setPixel(0, 0, 11, 22, 33, 44);
    image.setPixel(1, 0, 55, 66, 77, 88);
}
void expectMarker(const fk_Image& image, const std::string& what) {
    ASSERT_EQ(image.getWidth(), 2) << what;
    ASSERT_EQ(image.getHeight(), 1) << what;
    EXPECT_EQ(image.getPixelRed(0, 0), 11) << what;
    EXPECT_EQ(image.getPixelAlpha(1, 0), 88) << what;
}

// The two colours differ in every channel by far more than the tolerance of 2, so an image still
// holding the old picture cannot pass as the new one.
const Colour kRed{200, 30, 40}, kBlue{20, 60, 220};

// --- tests ---

TEST(PictureCache, EachReaderDecodesAFileOnceForEveryImageThatReadsIt) {
    for (const Format& f : kFormats) {
        const std::string path = tempPath(std::string("shared.") + f.name);
        writeFile(path, f.write(24, 16, kRed));
        // Counts are read before the loop, so cache contents left by earlier tests do not matter:
        // five images reading one new path must add exactly one decode and one entry.
        const unsigned long decodes = fk_PictureCache::decodeCount();
        const std::size_t entries = fk_PictureCache::entryCount();
        fk_Image images[5];
        for (fk_Image& image : images) {
            ASSERT_TRUE(load(f, image, path)) << f.name;
            expectColour(image, 24, 16, kRed, f.name);
        }
        EXPECT_EQ(fk_PictureCache::decodeCount(), decodes + 1) << f.name;
        EXPECT_EQ(fk_PictureCache::entryCount(), entries + 1) << f.name;
        // Equal data() pointers show that all five images refer to one pixel buffer.
        for (const fk_Image& image : images) EXPECT_EQ(image.data(), images[0].data()) << f.name << ": one buffer";
    }
}

TEST(PictureCache, AChangedFileIsDecodedAgain) {
    struct Case {
        const char* name;
        // Replaces the file at path by one of w x h in colour c, written by the format's writer.
        std::function<void(const Format&, const std::string& path, int w, int h, Colour c)> change;
        int width, height;
    };
    // Overwrites the existing file in place at the same path.
    const auto rewrite = [](const Format& f, const std::string& path, int w, int h, Colour c) {
        writeFile(path, f.write(w, h, c));
    };
    const Case cases[] = {
        {"rewritten in place, same size", rewrite, 24, 16},
        {"rewritten in place, another size", rewrite, 10, 30},
        {"another file moved over it",
         [](const Format& f, const std::string& path, int w, int h, Colour c) {
             // Writes a second file and renames it over the first, so the path now names a
             // different file.
             const std::string other = path + ".new";
             writeFile(other, f.write(w, h, c));
             ASSERT_EQ(std::rename(other.c_str(), path.c_str()), 0);
         },
         24, 16},
        {"rewritten, then its modification time set back",
         [](const Format& f, const std::string& path, int w, int h, Colour c) {
             // Restores the old access and modification times after rewriting; for BMP at 24x16
             // even the byte length is unchanged, yet a fresh decode is still expected.
             struct stat before {};
             ASSERT_EQ(stat(path.c_str(), &before), 0);
             writeFile(path, f.write(w, h, c));
             const timespec times[2] = {before.st_atim, before.st_mtim};
             // times[0] is the access time and times[1] the modification time; AT_FDCWD with flags
             // 0 resolves the path as given.
             ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
         },
         24, 16},
    };
    for (const Format& f : kFormats)
        for (const Case& c : cases) {
            const std::string what = std::string(f.name) + ": " + c.name;
            const std::string path = tempPath(std::string("changed.") + f.name);
            writeFile(path, f.write(24, 16, kRed));
            fk_Image before, after;
            ASSERT_TRUE(load(f, before, path)) << what;
            c.change(f, path, c.width, c.height, kBlue);
            // The count is taken after the change, so the second load must cost exactly one
            // decode.
            const unsigned long decodes = fk_PictureCache::decodeCount();
            ASSERT_TRUE(load(f, after, path)) << what;
            EXPECT_EQ(fk_PictureCache::decodeCount(), decodes + 1) << what;
            expectColour(after, c.width, c.height, kBlue, what);
            // The image read before the change must still hold the red picture after the new
            // decode.
            expectColour(before, 24, 16, kRed, what + " (the image read before)");
        }
}

TEST(PictureCache, AFailedDecodeIsAnsweredAgainForTheSameFileAndAMendedFileIsReadAnew) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path, const Bytes& good)> breakFile;
        bool decoded;   // the broken file is decoded (and fails) rather than refused unread
    };
    const Case cases[] = {
        {"truncated",
         [](const std::string& p, const Bytes& good) { writeFile(p, Bytes(good.begin(), good.begin() + 20)); }, true},
        {"not a picture", [](const std::string& p, const Bytes&) { writeFile(p, Bytes(64, 'x')); }, true},
        {"empty", [](const std::string& p, const Bytes&) { writeFile(p, Bytes()); }, true},
        {"removed", [](const std::string& p, const Bytes&) { ASSERT_EQ(std::remove(p.c_str()), 0); }, false},
        {"a folder in its place",
         [](const std::string& p, const Bytes&) {
             ASSERT_EQ(std::remove(p.c_str()), 0);
             ASSERT_EQ(mkdir(p.c_str(), 0700), 0);
         },
         false},
        {"a FIFO in its place",
         [](const std::string& p, const Bytes&) {
             ASSERT_EQ(std::remove(p.c_str()), 0);
             ASSERT_EQ(mkfifo(p.c_str(), 0600), 0);
         },
         false},
    };
    for (const Format& f : kFormats)
        for (const Case& c : cases) {
            const std::string what = std::string(f.name) + ": " + c.name;
            const std::string path = tempPath(std::string("broken.") + f.name);
            // Clears whatever an earlier iteration left at the path, a file or an empty folder, so
            // that writeFile creates a regular file.
            std::remove(path.c_str());
            rmdir(path.c_str());
            const Bytes good = f.write(12, 8, kRed);
            writeFile(path, good);
            fk_Image first;
            // This successful read puts a good entry in the cache first, so the test shows that a
            // later failure is not answered from it.
            ASSERT_TRUE(load(f, first, path)) << what;

            c.breakFile(path, good);
            // Every reader of the broken file answers false and keeps its picture; the file's
            // bytes are decoded at most once.
            const unsigned long decodes = fk_PictureCache::decodeCount();
            // Four separate readers each start with the marker; each must get false and keep the
            // marker.
            for (int reader = 0; reader < 4; ++reader) {
                fk_Image broken;
                fillMarker(broken);
                EXPECT_FALSE(load(f, broken, path)) << what;
                expectMarker(broken, what);
            }
            // Across the four readers, a decodable broken file costs one decode and a path refused
            // unread costs none.
            EXPECT_EQ(fk_PictureCache::decodeCount(), decodes + (c.decoded ? 1 : 0)) << what;

            // Removes the broken file, folder or FIFO, then writes a valid blue file at the same
            // path.
            std::remove(path.c_str());
            rmdir(path.c_str());
            writeFile(path, f.write(12, 8, kBlue));
            fk_Image mended;
            ASSERT_TRUE(load(f, mended, path)) << what;
            // Decodable cases count the failed decode plus this one, so 2 above the baseline;
            // refused cases count only this one, so 1.
            EXPECT_EQ(fk_PictureCache::decodeCount(), decodes + (c.decoded ? 2 : 1)) << what;
            expectColour(mended, 12, 8, kBlue, what + ", mended");
            // The image read before the break must still be red after the failure and the mend.
            expectColour(first, 12, 8, kRed, what + " (the image read first)");
        }
}

// Three images and a rectangle texture read one file; writes to one image must not reach the
// others or a later reader.
TEST(PictureCache, ImagesOwnTheirPixelsThoughTheyShareADecode) {
    const std::string path = tempPath("owned.png");
    writeFile(path, pngOf(16, 8, kRed));
    fk_Image changed, untouched, resized;
    ASSERT_TRUE(changed.loadPNG(path));
    ASSERT_TRUE(untouched.loadPNG(path));
    ASSERT_TRUE(resized.loadPNG(path));
    fk_RectTexture rect;
    ASSERT_TRUE(rect.loadPNG(path));

    const unsigned long revision = changed.getRevision();
    changed.setPixel(3, 2, 1, 2, 3, 4);
    // Point (5,5) lies inside the 16x8 picture.
    changed.setPixelAlpha(5, 5, 9);
    resized.newImage(4, 4);
    EXPECT_GT(changed.getRevision(), revision);
    EXPECT_EQ(changed.getPixelRed(3, 2), 1);
    EXPECT_EQ(changed.getPixelAlpha(5, 5), 9);
    // After newImage the test expects a fresh 4x4 image whose red channel starts at 0.
    EXPECT_EQ(resized.getPixelRed(0, 0), 0);

    fk_Image later;
    ASSERT_TRUE(later.loadPNG(path));
    // "later" is read after the writes, checking that the cached picture itself was left
    // unchanged.
    const fk_Image* readers[] = {&untouched, &rect.getImage(), &later};
    for (const fk_Image* image : readers) {
        expectColour(*image, 16, 8, kRed, "a reader of the same file");
        EXPECT_EQ(image->getPixelRed(3, 2), kRed.r);
        EXPECT_EQ(image->getPixelAlpha(5, 5), 255);
    }
}

TEST(PictureCache, ReadersOfOnePathAreKeptApart) {
    const std::string path = tempPath("bitmap.img");
    writeFile(path, bmpOf(9, 9, kBlue));
    fk_Image image;
    fillMarker(image);
    // The PNG reader fails on bitmap bytes and keeps the marker; the BMP reader then reads the
    // same path successfully.
    EXPECT_FALSE(image.loadPNG(path)) << "a bitmap is no PNG";
    ASSERT_TRUE(image.loadBMP(path));
    expectColour(image, 9, 9, kBlue, "read as a bitmap");
    fk_Image again;
    fillMarker(again);
    // The second PNG read must not be answered by the bitmap reader's success, so entries are told
    // apart by reader as well as by path.
    EXPECT_FALSE(again.loadPNG(path)) << "the bitmap's decode is not the PNG reader's answer";
    expectMarker(again, "PNG reader after the bitmap reader");
}

TEST(PictureCache, HoldsOnePicturePerPathAndReaderAndForgetsThemWhenCleared) {
    const std::string path = tempPath("bounded.png");
    const std::size_t entries = fk_PictureCache::entryCount();
    for (int i = 0; i < 6; ++i) {
        // Width 8+i and red 40*i; the last pass, i=5, gives 13x8 in red 200, the picture "kept"
        // and "fresh" are checked against.
        writeFile(path, pngOf(8 + i, 8, {40 * i, 10, 10}));
        fk_Image image;
        ASSERT_TRUE(image.loadPNG(path)) << i;
        EXPECT_EQ(image.getWidth(), 8 + i) << i;
        // The count stays at one above the baseline on every pass: rewriting the path replaces its
        // entry rather than adding one.
        EXPECT_EQ(fk_PictureCache::entryCount(), entries + 1) << i;
    }
    fk_Image kept;
    ASSERT_TRUE(kept.loadPNG(path));
    fk_PictureCache::clear();
    // clear leaves no entries at all, not just none for this test's path.
    EXPECT_EQ(fk_PictureCache::entryCount(), 0u);
    expectColour(kept, 13, 8, {200, 10, 10}, "an image keeps its pixels when the cache forgets them");
    const unsigned long decodes = fk_PictureCache::decodeCount();
    fk_Image fresh;
    ASSERT_TRUE(fresh.loadPNG(path));
    EXPECT_EQ(fk_PictureCache::decodeCount(), decodes + 1);
    expectColour(fresh, 13, 8, {200, 10, 10}, "read after clearing");
}

}   // namespace
