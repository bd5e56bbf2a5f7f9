// Preloaded into the game by program tests that look at its frames from inside. With
// QUORVANE_FRAME_WATCH naming a file (relative to the game's working folder), the first frame
// the game puts on the screen is written to that file as it was drawn (800 x 450, RGB, rows from
// the bottom, as GL reads them), and when the game ends, the file of the same name ending in
// ".uploads" gets one line "upload T" for every picture sent to GL, T its time on the monotonic
// clock in nanoseconds. Without the variable every call is passed on as it is.

#include <dlfcn.h>
#include <time.h>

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

long long now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// Room kept from the start, so that noting an upload never allocates.
long long uploads[1 << 16];
int uploadCount = 0;

void writeUploads() {
    const char* name = watchFile();
    if (name == nullptr) return;
    if (FILE* f = std::fopen((std::string(name) + ".uploads").c_str(), "w")) {
        for (int i = 0; i < uploadCount; ++i) std::fprintf(f, "upload %lld\n", uploads[i]);
        std::fclose(f);
    }
}

void writeFirstFrame(const char* name) {
    std::vector<unsigned char> pixels(static_cast<size_t>(Width) * Height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, Width, Height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    if (FILE* f = std::fopen(name, "wb")) {
        std::fwrite(pixels.data(), 1, pixels.size(), f);
        std::fclose(f);
    }
    std::atexit(writeUploads);
}

}   // namespace

extern "C" void glXSwapBuffers(Display* display, GLXDrawable drawable) {
    using Swap = void (*)(Display*, GLXDrawable);
    static const Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    static bool first = true;
    if (const char* name = watchFile(); name != nullptr && first) writeFirstFrame(name);
    first = false;
    real(display, drawable);
}

extern "C" void glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                             GLint border, GLenum format, GLenum type, const void* pixels) {
    using Upload = void (*)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*);
    static const Upload real = reinterpret_cast<Upload>(dlsym(RTLD_NEXT, "glTexImage2D"));
    if (level == 0 && uploadCount < static_cast<int>(sizeof uploads / sizeof uploads[0]))
        uploads[uploadCount++] = now();
    real(target, level, internalFormat, width, height, border, format, type, pixels);
}
