// Preloaded into the game by program tests that look at its frames from inside. With
// QUORVANE_FRAME_WATCH naming a file (relative to the game's working folder), the first frame
// the game puts on the screen is written to that file as it was drawn (800 x 450, RGB, rows from
// the bottom, as GL reads them), and every frame that uploads pictures adds a line
// "frame N uploads K" to the file of the same name ending in ".uploads": frame 0 is everything
// up to the first frame's swap, frame N the time from the N-th swap to the next. Without the
// variable every call is passed on as it is.

#include <dlfcn.h>

#include <GL/gl.h>
#include <GL/glx.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int Width = 800, Height = 450;

const char* watchFile() {
    static const char* name = std::getenv("QUORVANE_FRAME_WATCH");
    return name != nullptr && *name != '\0' ? name : nullptr;
}

unsigned long swaps = 0;
unsigned long uploadsThisFrame = 0;

void writeFirstFrame(const char* name) {
    std::vector<unsigned char> pixels(static_cast<size_t>(Width) * Height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, Width, Height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    if (FILE* f = std::fopen(name, "wb")) {
        std::fwrite(pixels.data(), 1, pixels.size(), f);
        std::fclose(f);
    }
}

void noteUploads(const char* name) {
    if (uploadsThisFrame == 0) return;
    if (FILE* f = std::fopen((std::string(name) + ".uploads").c_str(), "a")) {
        std::fprintf(f, "frame %lu uploads %lu\n", swaps, uploadsThisFrame);
        std::fclose(f);
    }
    uploadsThisFrame = 0;
}

}  // namespace

extern "C" void glXSwapBuffers(Display* display, GLXDrawable drawable) {
    using Swap = void (*)(Display*, GLXDrawable);
    static const Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    if (const char* name = watchFile()) {
        if (swaps == 0) writeFirstFrame(name);
        noteUploads(name);
        ++swaps;
    }
    real(display, drawable);
}

extern "C" void glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                             GLint border, GLenum format, GLenum type, const void* pixels) {
    using Upload = void (*)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*);
    static const Upload real = reinterpret_cast<Upload>(dlsym(RTLD_NEXT, "glTexImage2D"));
    if (level == 0) ++uploadsThisFrame;
    real(target, level, internalFormat, width, height, border, format, type, pixels);
}
