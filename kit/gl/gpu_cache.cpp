#include "kit/gl/gpu_cache.h"

#include <vector>

#include "kit/base_object.h"
#include "kit/gl/gl_headers.h"
#include "kit/image/image.h"
#include "kit/shape/shape.h"
#include "kit/window/window.h"

namespace {

enum HandleKind : unsigned int { NoHandle = 0, BufferHandle = 1, TextureHandle = 2 };
constexpr unsigned int FilterMask = 0xff;
constexpr unsigned int OpaqueBit = 0x100;

struct ContextState {
    fk_Window* window = nullptr;   // owner of the live context; null when none
    unsigned int serial = 0;       // number of the live context; 0 when none
    unsigned int lastSerial = 0;
    int maxTextureSize = 0;
    unsigned long uploads = 0;
    GLuint boundBuffer = 0, boundTexture = 0;   // what this frame has bound; 0 = unknown
    std::vector<fk_GlVertex> scratch;   // reused by every upload
};

ContextState& state() {
    static ContextState s;
    return s;
}

void forget(fk_BaseObject::GpuHandles& h) {
    h.ids[0] = h.ids[1] = h.ids[2] = h.ids[3] = 0;
    h.uploadedRevision = 0;
}

// Deletes the object's GL name when its context is still alive; otherwise only forgets it.
void release(fk_BaseObject::GpuHandles& h) {
    ContextState& s = state();
    if (h.ids[0] != 0 && h.ids[3] != 0 && h.ids[3] == s.serial && s.window && s.window->shown() &&
        s.window->context()) {
        s.window->make_current();
        GLuint name = h.ids[0];
        if (h.ids[2] == BufferHandle) glDeleteBuffers(1, &name);
        if (h.ids[2] == TextureHandle) glDeleteTextures(1, &name);
        s.boundBuffer = s.boundTexture = 0;   // the name may come back for another object
    }
    forget(h);
}

// True when the handles hold a name made in the live context.
bool live(const fk_BaseObject::GpuHandles& h) { return h.ids[0] != 0 && h.ids[3] == state().serial; }

bool everyPixelOpaque(const fk_Image& image) {
    const unsigned char* p = image.data();
    const size_t count = static_cast<size_t>(image.getWidth()) * static_cast<size_t>(image.getHeight());
    for (size_t i = 0; i < count; ++i)
        if (p[i * 4 + 3] != 255) return false;
    return true;
}

}  // namespace

namespace fk_GpuCache {

void useContext(fk_Window* window, bool freshContext) {
    ContextState& s = state();
    fk_BaseObject::setReleaseHook(&release);
    if (freshContext || s.window != window || s.serial == 0) {
        s.window = window;
        s.serial = ++s.lastSerial;
        GLint size = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
        s.maxTextureSize = size;
    }
}

void forgetBindings() {
    ContextState& s = state();
    s.boundBuffer = s.boundTexture = 0;
}

void contextLost(fk_Window* window) {
    ContextState& s = state();
    if (s.window != window) return;
    s.window = nullptr;
    s.serial = 0;
    s.boundBuffer = s.boundTexture = 0;
}

bool bindShape(const fk_Shape& shape, fk_GlLayout& layout, bool& rebound) {
    ContextState& s = state();
    layout = fk_GlLayoutOf(shape);
    if (layout.total() == 0 || s.serial == 0) return false;
    fk_BaseObject::GpuHandles& h = shape.gpu();
    if (!live(h)) forget(h);
    if (h.ids[0] == 0) {
        GLuint name = 0;
        glGenBuffers(1, &name);
        h.ids[0] = name;
        h.ids[2] = BufferHandle;
        h.ids[3] = s.serial;
        s.boundBuffer = 0;
    }
    rebound = s.boundBuffer != h.ids[0];
    if (rebound) {
        glBindBuffer(GL_ARRAY_BUFFER, h.ids[0]);
        s.boundBuffer = h.ids[0];
    }
    if (h.uploadedRevision != shape.getRevision()) {
        fk_BuildGlGeometry(shape, s.scratch);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.scratch.size() * sizeof(fk_GlVertex)),
                     s.scratch.data(), GL_STATIC_DRAW);
        h.uploadedRevision = shape.getRevision();
        ++s.uploads;
    }
    return true;
}

bool bindImage(const fk_Image& image, int filter, Wrap wrap, bool& opaque) {
    ContextState& s = state();
    if (image.isEmpty() || image.data() == nullptr || s.serial == 0) return false;
    if (image.getWidth() > s.maxTextureSize || image.getHeight() > s.maxTextureSize) return false;
    fk_BaseObject::GpuHandles& h = image.gpu();
    if (!live(h)) forget(h);
    if (h.ids[0] == 0) {
        GLuint name = 0;
        glGenTextures(1, &name);
        h.ids[0] = name;
        h.ids[2] = TextureHandle;
        h.ids[3] = s.serial;
        s.boundTexture = 0;
    }
    if (s.boundTexture != h.ids[0]) {
        glBindTexture(GL_TEXTURE_2D, h.ids[0]);
        s.boundTexture = h.ids[0];
    }
    if (h.uploadedRevision != image.getRevision()) {
        const GLint edge = wrap == Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, edge);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, edge);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Rows go up top row first, so t = 0 is the picture's top.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.getWidth(), image.getHeight(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, image.data());
        h.uploadedRevision = image.getRevision();
        h.ids[1] = everyPixelOpaque(image) ? OpaqueBit : 0u;
        ++s.uploads;
    }
    const unsigned int wanted = (filter == 1 ? 1u : 0u) + 1u;
    if ((h.ids[1] & FilterMask) != wanted) {
        const GLint mode = filter == 1 ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mode);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mode);
        h.ids[1] = (h.ids[1] & ~FilterMask) | wanted;
    }
    opaque = (h.ids[1] & OpaqueBit) != 0;
    return true;
}

unsigned long uploadCount() { return state().uploads; }

}  // namespace fk_GpuCache
