#include "kit/gl/gpu_cache.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "kit/base_object.h"
#include "kit/gl/gl_headers.h"
#include "kit/image/image.h"
#include "kit/shape/ifs_texture.h"
#include "kit/shape/shape.h"
#include "kit/window/window.h"

namespace {

enum HandleKind : unsigned int { NoHandle = 0, BufferHandle = 1, TextureHandle = 2 };
// ids[1] of a picture: the texture's place in the pool, shifted past the opaque bit.
constexpr unsigned int OpaqueBit = 0x1;
constexpr unsigned int PoolShift = 1;

// One texture of the live context. Pictures with the same pixels (the display cuts many sprites
// from one sheet, each reading its own copy) share one texture: fewer uploads, and runs of
// sprites that draw without changing texture.
struct PoolTexture {
    GLuint name = 0;   // 0: free slot
    int users = 0;
    std::uint64_t hash = 0;
    int width = 0, height = 0;
    bool opaque = false;
    int wrap = -1;     // edge rule last set on it (a fk_GpuCache::Wrap)
    int filter = -1;   // filter last set on it
    // The picture whose pixels the texture holds, while it lives and keeps that revision; only
    // a picture compared equal to it byte for byte shares the texture.
    const fk_Image* exemplar = nullptr;
    unsigned long exemplarRevision = 0;
};

struct ContextState {
    fk_Window* window = nullptr;   // owner of the live context; null when none
    unsigned int serial = 0;       // number of the live context; 0 when none
    unsigned int lastSerial = 0;
    int maxTextureSize = 0;
    unsigned long uploads = 0;
    GLuint boundBuffer = 0, boundTexture = 0;   // what this frame has bound; 0 = unknown
    std::vector<fk_GlVertex> scratch;           // reused by every upload
    std::vector<PoolTexture> pool;              // textures of the live context
};

ContextState& state() {
    static ContextState s;
    return s;
}

void forget(fk_BaseObject::GpuHandles& h) {
    h.ids[0] = h.ids[1] = h.ids[2] = h.ids[3] = 0;
    h.uploadedRevision = 0;
}

// True when the handles hold a name made in the live context.
bool live(const fk_BaseObject::GpuHandles& h) { return h.ids[0] != 0 && h.ids[3] == state().serial; }

// Makes the live context current so that a name can be deleted; false when there is none.
bool contextAtHand() {
    ContextState& s = state();
    if (!s.window || !s.window->shown() || !s.window->context()) return false;
    s.window->make_current();
    return true;
}

// The picture with these handles stops using its pool texture; the last user deletes it.
void leavePool(fk_BaseObject::GpuHandles& h) {
    ContextState& s = state();
    const size_t index = h.ids[1] >> PoolShift;
    if (!live(h) || h.ids[2] != TextureHandle || index >= s.pool.size()) return;
    PoolTexture& t = s.pool[index];
    if (t.exemplar && &t.exemplar->gpu() == &h) t.exemplar = nullptr;
    if (--t.users > 0) return;
    if (contextAtHand()) glDeleteTextures(1, &t.name);
    if (s.boundTexture == t.name) s.boundTexture = 0;   // the name may come back
    t = PoolTexture();
}

// Deletes the object's GL name when its context is still alive; otherwise only forgets it.
void release(fk_BaseObject::GpuHandles& h) {
    ContextState& s = state();
    if (live(h) && h.ids[2] == TextureHandle) {
        leavePool(h);
    } else if (live(h) && h.ids[2] == BufferHandle && contextAtHand()) {
        GLuint name = h.ids[0];
        glDeleteBuffers(1, &name);
        if (s.boundBuffer == name) s.boundBuffer = 0;
    }
    forget(h);
}

// FNV-1a over whole pixels (4 bytes each), folded so that high bits reach the low ones.
std::uint64_t pixelHash(const fk_Image& image) {
    const unsigned char* p = image.data();
    const size_t count = static_cast<size_t>(image.getWidth()) * static_cast<size_t>(image.getHeight());
    std::uint64_t hash = 1469598103934665603ull;
    for (size_t i = 0; i < count; ++i) {
        std::uint32_t pixel;
        std::memcpy(&pixel, p + i * 4, 4);
        hash = (hash ^ pixel) * 1099511628211ull;
        hash ^= hash >> 29;
    }
    return hash;
}

bool everyPixelOpaque(const fk_Image& image) {
    const unsigned char* p = image.data();
    const size_t count = static_cast<size_t>(image.getWidth()) * static_cast<size_t>(image.getHeight());
    for (size_t i = 0; i < count; ++i)
        if (p[i * 4 + 3] != 255) return false;
    return true;
}

// True when the texture was made from the very pixel buffer the picture shows (images read from
// one file share it until one of them changes, see fk_Image) and its maker has not changed since:
// the same pixels, known without reading one.
bool sameBuffer(const PoolTexture& t, const fk_Image& image) {
    return t.name != 0 && t.exemplar && t.exemplar->getRevision() == t.exemplarRevision &&
           t.exemplar->data() == image.data() && t.width == image.getWidth() && t.height == image.getHeight();
}

bool samePixels(const PoolTexture& t, std::uint64_t hash, const fk_Image& image) {
    if (t.name == 0 || t.hash != hash || t.width != image.getWidth() || t.height != image.getHeight()) return false;
    if (!t.exemplar || t.exemplar->getRevision() != t.exemplarRevision) return false;
    const size_t bytes = static_cast<size_t>(image.getWidth()) * static_cast<size_t>(image.getHeight()) * 4;
    return std::memcmp(t.exemplar->data(), image.data(), bytes) == 0;
}

void bindTexture(GLuint name) {
    ContextState& s = state();
    if (s.boundTexture == name) return;
    glBindTexture(GL_TEXTURE_2D, name);
    s.boundTexture = name;
}

// Gives the picture a pool texture holding its current pixels: a shared one with the same
// pixels, or a new one uploaded from it. Edge rule and filter are set when it is bound.
void joinPool(const fk_Image& image) {
    ContextState& s = state();
    fk_BaseObject::GpuHandles& h = image.gpu();
    size_t index = s.pool.size();
    for (size_t i = 0; i < s.pool.size(); ++i)
        if (sameBuffer(s.pool[i], image)) {
            index = i;
            break;
        }
    const std::uint64_t hash = index == s.pool.size() ? pixelHash(image) : 0;
    for (size_t i = 0; i < s.pool.size() && index == s.pool.size(); ++i)
        if (samePixels(s.pool[i], hash, image)) index = i;
    if (index == s.pool.size()) {
        for (size_t i = 0; i < s.pool.size(); ++i)
            if (s.pool[i].name == 0) {
                index = i;
                break;
            }
        if (index == s.pool.size()) s.pool.emplace_back();
        PoolTexture& t = s.pool[index];
        glGenTextures(1, &t.name);
        t.hash = hash;
        t.width = image.getWidth();
        t.height = image.getHeight();
        t.opaque = everyPixelOpaque(image);
        t.exemplar = &image;
        t.exemplarRevision = image.getRevision();
        bindTexture(t.name);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Rows go up top row first, so t = 0 is the picture's top.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
        ++s.uploads;
    }
    PoolTexture& t = s.pool[index];
    ++t.users;
    h.ids[0] = t.name;
    h.ids[1] = static_cast<unsigned int>(index << PoolShift) | (t.opaque ? OpaqueBit : 0u);
    h.ids[2] = TextureHandle;
    h.ids[3] = s.serial;
    h.uploadedRevision = image.getRevision();
}

// The picture's pool texture made to hold its current pixels (uploaded when it must be);
// false when the picture is empty or larger than the GL limit.
bool onTheGpu(const fk_Image& image) {
    ContextState& s = state();
    if (image.isEmpty() || image.data() == nullptr || s.serial == 0) return false;
    if (image.getWidth() > s.maxTextureSize || image.getHeight() > s.maxTextureSize) return false;
    fk_BaseObject::GpuHandles& h = image.gpu();
    if (!live(h)) forget(h);
    if (h.ids[0] != 0 && h.uploadedRevision != image.getRevision()) {
        leavePool(h);   // its pixels changed: find or make a texture for the new ones
        forget(h);
    }
    if (h.ids[0] == 0) joinPool(image);
    return true;
}

}   // namespace

namespace fk_GpuCache {

void useContext(fk_Window* window, bool freshContext) {
    ContextState& s = state();
    fk_BaseObject::setReleaseHook(&release);
    if (freshContext || s.window != window || s.serial == 0) {
        s.window = window;
        s.serial = ++s.lastSerial;
        s.pool.clear();   // textures of an older context are gone with it
        s.boundBuffer = s.boundTexture = 0;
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
    s.pool.clear();
    s.boundBuffer = s.boundTexture = 0;
}

bool bindShape(const fk_Shape& shape, fk_GlLayout& layout, bool& rebound) {
    ContextState& s = state();
    layout = fk_GlLayoutOf(shape);
    rebound = false;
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
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.scratch.size() * sizeof(fk_GlVertex)), s.scratch.data(),
                     GL_STATIC_DRAW);
        h.uploadedRevision = shape.getRevision();
        ++s.uploads;
    }
    return true;
}

unsigned int textureOf(const fk_Image& image) {
    const fk_BaseObject::GpuHandles& h = image.gpu();
    if (!live(h) || h.uploadedRevision != image.getRevision()) return 0;
    return h.ids[0];
}

bool bindImage(const fk_Image& image, int filter, Wrap wrap, bool& opaque) {
    ContextState& s = state();
    if (!onTheGpu(image)) return false;
    PoolTexture& t = s.pool[image.gpu().ids[1] >> PoolShift];
    bindTexture(t.name);
    if (t.wrap != static_cast<int>(wrap)) {
        const GLint edge = wrap == Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, edge);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, edge);
        t.wrap = static_cast<int>(wrap);
    }
    const int wanted = filter == FilterLinear ? FilterLinear : 0;
    if (t.filter != wanted) {
        const GLint mode = wanted == FilterLinear ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mode);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mode);
        t.filter = wanted;
    }
    opaque = t.opaque;
    return true;
}

void uploadEverything() {
    if (state().serial == 0) return;
    for (const fk_BaseObject* object = fk_BaseObject::firstAlive(); object; object = object->nextAlive()) {
        if (const auto* image = dynamic_cast<const fk_Image*>(object)) {
            onTheGpu(*image);
        } else if (const auto* shape = dynamic_cast<const fk_Shape*>(object)) {
            fk_GlLayout layout;
            bool rebound = false;
            bindShape(*shape, layout, rebound);
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    forgetBindings();
}

unsigned long uploadCount() { return state().uploads; }

}   // namespace fk_GpuCache
