#pragma once

// Small helpers for the drawing tests: PNG pictures written by the test itself, and a scene
// window that keeps a copy of every frame it draws.

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <png.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "kit/gl/gl_headers.h"
#include "kit/shape/mesh.h"
#include "kit/window/window.h"

namespace display_test {

struct Rgba {
    int r, g, b, a;
};

// Writes a w x h RGBA PNG whose pixel (x, y from the top-left) is colour(x, y).
inline bool writePNG(const std::string& path, int w, int h, const std::function<Rgba(int, int)>& colour) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<size_t>(w) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Rgba c = colour(x, y);
            png_byte* p = &row[static_cast<size_t>(x) * 4];
            p[0] = static_cast<png_byte>(c.r);
            p[1] = static_cast<png_byte>(c.g);
            p[2] = static_cast<png_byte>(c.b);
            p[3] = static_cast<png_byte>(c.a);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
}

// A picture in four coloured quadrants: top-left red, top-right green, bottom-left blue,
// bottom-right white.
inline Rgba quadrant(int x, int y, int w, int h) {
    const bool right = x >= w / 2, bottom = y >= h / 2;
    if (!right && !bottom) return {255, 0, 0, 255};
    if (right && !bottom) return {0, 255, 0, 255};
    if (!right && bottom) return {0, 0, 255, 255};
    return {255, 255, 255, 255};
}

inline std::string tempPath(const std::string& name) {
    return std::string("display_") + std::to_string(static_cast<long>(::getpid())) + "_" + name;
}

// Scene window that reads back what it drew (before the buffers swap).
class CapturingWindow : public fk_Window {
public:
    using fk_Window::fk_Window;

    void draw() override {
        fk_Window::draw();
        frameW_ = pixel_w();
        frameH_ = pixel_h();
        frame_.resize(static_cast<size_t>(frameW_) * frameH_ * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, frameW_, frameH_, GL_RGBA, GL_UNSIGNED_BYTE, frame_.data());
        ++frames_;
        saveShot();
    }

    // Pixel at (x, y) in window pixels from the top-left.
    Rgba pixel(int x, int y) const {
        if (x < 0 || y < 0 || x >= frameW_ || y >= frameH_) return {-1, -1, -1, -1};
        const int row = frameH_ - 1 - y;
        const unsigned char* p = &frame_[(static_cast<size_t>(row) * frameW_ + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    int frames() const { return frames_; }

private:
    // With DISPLAY_TEST_SHOTS naming a folder, every frame is also written there as a PNG, to
    // be looked at.
    void saveShot() const {
        static int shot = 0;
        const char* folder = std::getenv("DISPLAY_TEST_SHOTS");
        if (!folder || !*folder) return;
        const std::string path =
            std::string(folder) + "/shot_" + std::to_string(::getpid()) + "_" + std::to_string(++shot) + ".png";
        writePNG(path, frameW_, frameH_, [this](int x, int y) { return pixel(x, y); });
    }

    std::vector<unsigned char> frame_;
    int frameW_ = 0, frameH_ = 0;
    int frames_ = 0;
};

// Top-level window holding a capturing scene window, as the game builds them.
struct SceneWindows {
    Fl_Window top;
    CapturingWindow scene;

    SceneWindows(int w, int h, const char* title) : top(w, h, title), scene(0, 0, w, h, "FK Window") { top.end(); }
    void show() {
        top.show();
        scene.show();
    }
    // Asks for one frame and handles events until it is drawn; false if it never comes. A frame
    // the window leaves undrawn, since it would show the picture drawn last, counts as drawn:
    // the copy of that picture is the one the window shows.
    bool drawFrame() {
        const int before = scene.frames();
        scene.requestFrame(true);
        if (before > 0 && scene.damage() == 0) return true;
        for (int i = 0; i < 400 && scene.frames() == before; ++i) {
            Fl::check();
            if (scene.frames() == before) Fl::wait(0.01);
        }
        return scene.frames() > before;
    }
};

// A 200 x 200 square in its model's z = 0 plane facing +z, showing its whole picture: the
// picture's bottom-left, bottom-right, top-right and top-left corners on the square's own.
inline fk_MeshData squareFacingPlusZ() {
    fk_MeshData mesh;
    mesh.positions = {-100, -100, 0, 100, -100, 0, 100, 100, 0, -100, 100, 0};
    mesh.triangles = {0, 1, 2, 0, 2, 3};
    mesh.cornerNormals.assign(18, 0.0f);
    for (int c = 0; c < 6; ++c) mesh.cornerNormals[c * 3 + 2] = 1.0f;
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int corner : mesh.triangles) mesh.cornerUVs.insert(mesh.cornerUVs.end(), uv[corner], uv[corner] + 2);
    return mesh;
}

}   // namespace display_test
