// Fixtures for the character model tests, written by the tests themselves: a folder per test
// program, Metasequoia text, and small PNG, JPEG and BMP pictures.
#pragma once

#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <ftw.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>

#include "characters/character_model.h"

namespace model_fixtures {

struct Rgb {
    int r, g, b;
};
using PixelAt = std::function<Rgb(int x, int y)>;

// A folder of its own for each test program run, under the test's working folder; sub is made
// inside it when given ("a/" gives <folder>a/).
inline std::string folder(const std::string& sub = "") {
    static const std::string base = [] {
        char cwd[4096];
        const std::string here = getcwd(cwd, sizeof cwd) ? std::string(cwd) + "/" : std::string();
        const std::string name = here + "model_fixtures_" + std::to_string(getpid()) + "/";
        mkdir(name.c_str(), 0755);
        return name;
    }();
    if (!sub.empty()) mkdir((base + sub).c_str(), 0755);
    return base + sub;
}

// Removes the fixture folder when the test program ends.
class RemoveFixtureFolder : public ::testing::Environment {
public:
    void TearDown() override {
        nftw(
            folder().c_str(), [](const char* path, const struct stat*, int, struct FTW*) { return std::remove(path); },
            16, FTW_DEPTH | FTW_PHYS);
    }
};
inline ::testing::Environment* const removeFixtureFolder = ::testing::AddGlobalTestEnvironment(new RemoveFixtureFolder);

inline std::string writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return path;
}

inline bool writePNG(const std::string& path, int width, int height, const PixelAt& pixel) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(3 * width);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb c = pixel(x, y);
            row[3 * x] = c.r, row[3 * x + 1] = c.g, row[3 * x + 2] = c.b;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

inline bool writeJPEG(const std::string& path, int width, int height, const PixelAt& pixel) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(3 * width);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb c = pixel(x, y);
            row[3 * x] = c.r, row[3 * x + 1] = c.g, row[3 * x + 2] = c.b;
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(file) == 0;
}

// A 24-bit bottom-up BMP.
inline bool writeBMP(const std::string& path, int width, int height, const PixelAt& pixel) {
    const int rowBytes = (3 * width + 3) / 4 * 4;
    const unsigned size = 54 + rowBytes * height;
    std::vector<unsigned char> b(size, 0);
    auto put16 = [&](int at, unsigned v) {
        b[at] = v & 0xff;
        b[at + 1] = (v >> 8) & 0xff;
    };
    auto put32 = [&](int at, unsigned v) {
        put16(at, v & 0xffff);
        put16(at + 2, v >> 16);
    };
    b[0] = 'B', b[1] = 'M';
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, width);
    put32(22, height);
    put16(26, 1);
    put16(28, 24);
    put32(34, rowBytes * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgb c = pixel(x, y);
            const int at = 54 + (height - 1 - y) * rowBytes + 3 * x;
            b[at] = c.b, b[at + 1] = c.g, b[at + 2] = c.r;
        }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), b.size());
    return static_cast<bool>(out);
}

inline PixelAt solid(Rgb c) {
    return [c](int, int) { return c; };
}

// A plain material line of the material block (tab-indented, as the modeller writes it).
inline std::string materialLine(const std::string& name, const std::string& texture = "") {
    std::string line =
        "\t\"" + name + "\" col(1.000 0.500 0.250 1.000) dif(0.800) amb(0.600) emi(0.100) spc(0.200) power(30.00)";
    if (!texture.empty()) line += " tex(\"" + texture + "\")";
    return line + "\n";
}

// An object of one triangle whose face uses the given material index (faceMaterial as written
// inside M(...)); offset moves its vertices along x.
inline std::string triangleObject(const std::string& name, const std::string& faceMaterial, double offset = 0.0) {
    const std::string x0 = std::to_string(offset), x1 = std::to_string(offset + 1.0);
    return "Object \"" + name +
           "\" {\n"
           "\tshading 1\n"
           "\tvertex 3 {\n"
           "\t\t" +
           x0 +
           " 0.0 0.0\n"
           "\t\t" +
           x1 +
           " 0.0 0.0\n"
           "\t\t" +
           x0 +
           " 1.0 0.0\n"
           "\t}\n"
           "\tface 1 {\n"
           "\t\t3 V(0 1 2) M(" +
           faceMaterial +
           ") UV(0 0 1 0 0 1)\n"
           "\t}\n"
           "}\n";
}

// A whole model file: the material lines (none gives no material block) and the objects.
inline std::string modelText(const std::vector<std::string>& materialLines, const std::string& objects) {
    std::string text = "Metasequoia Document\nFormat Text Ver 1.0\n\nScene {\n\tamb 0.250 0.250 0.250\n}\n";
    if (!materialLines.empty()) {
        text += "Material " + std::to_string(materialLines.size()) + " {\n";
        for (const std::string& line : materialLines) text += line;
        text += "}\n";
    }
    return text + objects + "Eof\n";
}

// A character of objectCount one-triangle objects "o1", "o2", ... with one plain material.
inline std::string plainFigure(int objectCount) {
    std::string objects;
    for (int k = 1; k <= objectCount; ++k) objects += triangleObject("o" + std::to_string(k), "0");
    return modelText({materialLine("plain")}, objects);
}

}   // namespace model_fixtures
