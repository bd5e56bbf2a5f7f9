#include "kit/gl/renderer.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#include "kit/gl/gl_headers.h"
#include "kit/gl/gpu_cache.h"
#include "kit/scene/light.h"
#include "kit/scene/model.h"
#include "kit/scene/world.h"
#include "kit/shape/ifs_texture.h"
#include "kit/shape/rect_texture.h"
#include "kit/sprite/sprite_model.h"

namespace {

constexpr double Pi = 3.14159265358979323846;

// --- camera ---

void loadPerspective(int width, int height) {
    const double aspect = height > 0 ? static_cast<double>(width) / height : 1.0;
    const double top = fk_Renderer::NearPlane * std::tan(fk_Renderer::FieldOfView * Pi / 360.0);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-top * aspect, top * aspect, -top, top, fk_Renderer::NearPlane, fk_Renderer::FarPlane);
}

// World-to-eye transform: the camera model's global position, looking along its direction with
// its up vector up on screen.
void loadView(const fk_Model* camera) {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    if (!camera) return;   // no camera: from the origin along -z
    fk_Vector eye = camera->getGlobalPosition();
    fk_Vector f = camera->getGlobalDirection();
    fk_Vector up = camera->getGlobalUpVector();
    if (!f.normalize()) return;
    fk_Vector s = f.cross(up);
    if (!s.normalize()) return;
    fk_Vector u = s.cross(f);
    const double m[16] = {s.x, u.x, -f.x, 0.0, s.y,         u.y,         -f.y,       0.0,
                          s.z, u.z, -f.z, 0.0, -s.dot(eye), -u.dot(eye), f.dot(eye), 1.0};
    glLoadMatrixd(m);
}

// --- lights ---

int lightsOn = 0;   // GL lights enabled by the previous frame

void setLights(const fk_World& scene) {
    GLint available = 8;
    glGetIntegerv(GL_MAX_LIGHTS, &available);
    int count = 0;
    for (const fk_Model* model : scene.getLights()) {
        if (count >= available) break;
        const fk_Shape* shape = model->getShape();
        if (!shape || shape->getKind() != fk_ShapeKind::Light) continue;
        const GLenum light = GL_LIGHT0 + count++;
        // A directional light shines along its model's direction: GL wants the way toward it.
        const fk_Vector d = model->getGlobalDirection();
        const GLfloat toward[4] = {static_cast<GLfloat>(-d.x), static_cast<GLfloat>(-d.y), static_cast<GLfloat>(-d.z),
                                   0.0f};
        const fk_Material* m = model->getMaterial();
        const GLfloat ambient[4] = {m->getAmbient().col[0], m->getAmbient().col[1], m->getAmbient().col[2], 1.0f};
        const GLfloat diffuse[4] = {m->getDiffuse().col[0], m->getDiffuse().col[1], m->getDiffuse().col[2], 1.0f};
        const GLfloat specular[4] = {m->getSpecular().col[0], m->getSpecular().col[1], m->getSpecular().col[2], 1.0f};
        glLightfv(light, GL_POSITION, toward);
        glLightfv(light, GL_AMBIENT, ambient);
        glLightfv(light, GL_DIFFUSE, diffuse);
        glLightfv(light, GL_SPECULAR, specular);
        glEnable(light);
    }
    for (int i = count; i < lightsOn; ++i) glDisable(GL_LIGHT0 + i);
    lightsOn = count;
}

// Models whose faces went to GL, and models left out as exact repeats, since the start.
unsigned long modelDraws = 0;
unsigned long repeatsSkipped = 0;

// --- GL state ---

// The state the model pass last set, so that runs of alike models cost no state changes.
// Everything reads as unknown at the start of a frame.
struct StateCache {
    int cull = -1;   // 0 none, 1 back faces, 2 front faces
    int twoSided = -1, smooth = -1, lighting = -1, texturing = -1, replace = -1, blending = -1, offset = -1;
    bool haveMaterial = false;
    fk_Material material;
    float lineColour[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
};
StateCache cache;

void toggle(int& current, bool on, GLenum capability) {
    if (current == static_cast<int>(on)) return;
    if (on) {
        glEnable(capability);
    } else {
        glDisable(capability);
    }
    current = on;
}

void setCull(int mode) {
    if (cache.cull == mode) return;
    if (mode == 0) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(mode == 1 ? GL_BACK : GL_FRONT);
    }
    cache.cull = mode;
}

void setTwoSided(bool on) {
    if (cache.twoSided == static_cast<int>(on)) return;
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, on ? GL_TRUE : GL_FALSE);
    cache.twoSided = on;
}

void setSmooth(bool on) {
    if (cache.smooth == static_cast<int>(on)) return;
    glShadeModel(on ? GL_SMOOTH : GL_FLAT);
    cache.smooth = on;
}

void setReplace(bool on) {
    if (cache.replace == static_cast<int>(on)) return;
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, on ? GL_REPLACE : GL_MODULATE);
    cache.replace = on;
}

// Blending (with fully transparent texels leaving the depth buffer alone) only where something
// can be seen through: with alpha 1 everywhere the picture is the same without it.
void setBlending(bool on) {
    if (cache.blending == static_cast<int>(on)) return;
    if (on) {
        glEnable(GL_BLEND);
        glEnable(GL_ALPHA_TEST);
    } else {
        glDisable(GL_BLEND);
        glDisable(GL_ALPHA_TEST);
    }
    cache.blending = on;
}

bool sameColour(const fk_Color& a, const fk_Color& b) {
    return a.col[0] == b.col[0] && a.col[1] == b.col[1] && a.col[2] == b.col[2];
}

bool sameMaterial(const fk_Material& a, const fk_Material& b) {
    return a.getAlpha() == b.getAlpha() && a.getShininess() == b.getShininess() &&
           sameColour(a.getAmbient(), b.getAmbient()) && sameColour(a.getDiffuse(), b.getDiffuse()) &&
           sameColour(a.getSpecular(), b.getSpecular()) && sameColour(a.getEmission(), b.getEmission());
}

void setMaterial(const fk_Material& m) {
    if (cache.haveMaterial && sameMaterial(cache.material, m)) return;
    const float alpha = m.getAlpha();
    auto colour = [alpha](const fk_Color& c, GLfloat out[4]) {
        out[0] = c.col[0];
        out[1] = c.col[1];
        out[2] = c.col[2];
        out[3] = alpha;
    };
    GLfloat v[4];
    colour(m.getAmbient(), v);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, v);
    colour(m.getDiffuse(), v);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, v);
    colour(m.getSpecular(), v);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, v);
    colour(m.getEmission(), v);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, v);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, m.getShininess());
    cache.material = m;
    cache.haveMaterial = true;
}

// --- models ---

// The picture a textured shape shows, with its filter, combine mode and edge rule; null for a
// plain shape or a textured mesh without an image.
struct Picture {
    const fk_Image* image = nullptr;
    int filter = FilterNearest;
    int combine = CombineModulate;
    fk_GpuCache::Wrap wrap = fk_GpuCache::Wrap::Clamp;
};

Picture pictureOf(const fk_Shape& shape) {
    Picture p;
    if (shape.getKind() == fk_ShapeKind::IFSTexture) {
        const auto& ifs = static_cast<const fk_IFSTexture&>(shape);
        p = {ifs.getImage(), ifs.getFilter(), ifs.getCombineMode(), fk_GpuCache::Wrap::Repeat};
    } else if (shape.getKind() == fk_ShapeKind::RectTexture) {
        const auto& rect = static_cast<const fk_RectTexture&>(shape);
        p = {&rect.getImage(), rect.getFilter(), rect.getCombineMode(), fk_GpuCache::Wrap::Clamp};
    }
    return p;
}

bool isTextured(const fk_Shape& shape) {
    return shape.getKind() == fk_ShapeKind::IFSTexture || shape.getKind() == fk_ShapeKind::RectTexture;
}

// Answers whether the faces went to GL without blending (or did not go at all): drawn again at
// once, such faces leave every pixel as it is.
bool drawFaces(const fk_Model& model, const fk_Shape& shape, const fk_GlLayout& layout, unsigned int flags,
               bool sceneBlends) {
    bool front = (flags & (DrawFaces | DrawBothFaces)) != 0;
    const bool back = (flags & (DrawBackFaces | DrawBothFaces)) != 0;
    const bool textured = isTextured(shape) && (flags & DrawTexture);
    if (textured && !back) front = true;
    if (!front && !back) return true;

    const fk_Material& material = *model.getMaterial();
    bool seeThrough = material.getAlpha() < 1.0f;
    if (textured) {
        // A picture that failed or is missing shows nothing at all.
        const Picture p = pictureOf(shape);
        bool opaque = false;
        if (!p.image || !fk_GpuCache::bindImage(*p.image, p.filter, p.wrap, opaque)) return true;
        const bool replace = p.combine == CombineReplace;
        toggle(cache.texturing, true, GL_TEXTURE_2D);
        setReplace(replace);
        toggle(cache.lighting, !replace, GL_LIGHTING);
        seeThrough = replace ? !opaque : seeThrough || !opaque;
    } else {
        toggle(cache.texturing, false, GL_TEXTURE_2D);
        toggle(cache.lighting, true, GL_LIGHTING);
    }
    setBlending(sceneBlends && seeThrough);
    // Faces with their own edges or corner points sit a little behind them.
    toggle(cache.offset, (flags & (DrawPoints | DrawLines)) != 0, GL_POLYGON_OFFSET_FILL);
    setCull(front && back ? 0 : front ? 1 : 2);
    setTwoSided(back);
    setSmooth(model.getSmoothShading());
    setMaterial(material);
    glDrawArrays(GL_TRIANGLES, 0, layout.faceVertices);
    ++modelDraws;
    return cache.blending == 0;
}

// Points and edges: unlit, half the diffuse colour, drawn over the faces.
void drawPointsAndLines(const fk_Model& model, const fk_GlLayout& layout, unsigned int flags, bool sceneBlends) {
    if (!(flags & (DrawPoints | DrawLines))) return;
    const fk_Material& m = *model.getMaterial();
    toggle(cache.lighting, false, GL_LIGHTING);
    toggle(cache.texturing, false, GL_TEXTURE_2D);
    setBlending(sceneBlends && m.getAlpha() < 1.0f);
    const float colour[4] = {m.getDiffuse().col[0] * 0.5f, m.getDiffuse().col[1] * 0.5f, m.getDiffuse().col[2] * 0.5f,
                             m.getAlpha()};
    glColor4fv(colour);
    if ((flags & DrawLines) && layout.lineVertices > 0)
        glDrawArrays(GL_LINES, layout.faceVertices + layout.pointVertices, layout.lineVertices);
    if ((flags & DrawPoints) && layout.pointVertices > 0)
        glDrawArrays(GL_POINTS, layout.faceVertices, layout.pointVertices);
}

// The last model that went to GL in this frame, while drawing it again at once would change no
// pixel: opaque faces only (no blending, no points or edges), with depth test LEQUAL and depth
// writes on. Every fragment of the repeat then meets the depth its own first drawing left, so
// exactly the fragments that won the first time win again, with the same colours. The floor
// draws one picture of the whole floor once per cube, all at the same place: only the first of
// them costs anything.
struct Repeatable {
    bool valid = false;
    const fk_Shape* shape = nullptr;
    unsigned long revision = 0;
    unsigned int flags = 0;
    bool smooth = false;
    fk_Material material;
    double matrix[16] = {};
};
Repeatable lastDrawn;

bool repeatsLastDrawn(const fk_Model& model, const fk_Shape& shape, unsigned int flags, const double (&matrix)[16]) {
    const Repeatable& r = lastDrawn;
    return r.valid && r.shape == &shape && r.revision == shape.getRevision() && r.flags == flags &&
           r.smooth == model.getSmoothShading() && std::memcmp(r.matrix, matrix, sizeof matrix) == 0 &&
           sameMaterial(r.material, *model.getMaterial());
}

void drawModel(const fk_Model& model, bool sceneBlends, unsigned int flags) {
    const fk_Shape* shape = model.getShape();
    if (flags == 0 || !shape || shape->getKind() == fk_ShapeKind::Light) return;
    double matrix[16];
    model.getGlobalMatrix(matrix);
    if (repeatsLastDrawn(model, *shape, flags, matrix)) {
        ++repeatsSkipped;
        return;
    }
    fk_GlLayout layout;
    bool rebound = false;
    if (!fk_GpuCache::bindShape(*shape, layout, rebound)) return;
    if (rebound) {
        const GLsizei stride = sizeof(fk_GlVertex);
        glVertexPointer(3, GL_FLOAT, stride, reinterpret_cast<const void*>(offsetof(fk_GlVertex, x)));
        glNormalPointer(GL_FLOAT, stride, reinterpret_cast<const void*>(offsetof(fk_GlVertex, nx)));
        glTexCoordPointer(2, GL_FLOAT, stride, reinterpret_cast<const void*>(offsetof(fk_GlVertex, s)));
    }

    glPushMatrix();
    glMultMatrixd(matrix);
    const bool opaqueFaces = drawFaces(model, *shape, layout, flags, sceneBlends);
    drawPointsAndLines(model, layout, flags, sceneBlends);
    glPopMatrix();

    Repeatable& r = lastDrawn;
    r.valid = opaqueFaces && !(flags & (DrawPoints | DrawLines));
    r.shape = shape;
    r.revision = shape->getRevision();
    r.flags = flags;
    r.smooth = model.getSmoothShading();
    r.material = *model.getMaterial();
    std::memcpy(r.matrix, matrix, sizeof matrix);
}

// The model pass's GL state, set up before its first model and taken down after its last.
void beginModels() {
    cache = StateCache();
    lastDrawn.valid = false;
    fk_GpuCache::forgetBindings();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_NORMALIZE);
    const GLfloat noAmbient[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, noAmbient);
    glPolygonOffset(1.0f, 1.0f);
    glPointSize(3.0f);
    glLineWidth(1.0f);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glAlphaFunc(GL_GREATER, 0.0f);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
}

void endModels() {
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    fk_GpuCache::forgetBindings();
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
}

void drawModels(const fk_World& scene) {
    beginModels();
    const bool blends = scene.getBlending();
    for (const fk_Model* model : scene.getModels()) drawModel(*model, blends, model->getDrawFlags());
    endModels();
}

// --- overlays ---

// Sprites drawn with the same texture and filter go to GL together, as one array of quads.
struct SpriteBatch {
    unsigned int texture = 0;
    int filter = -1;
    std::vector<GLfloat> corners;   // s, t, x, y per corner; keeps its storage between frames

    void flush() {
        if (!corners.empty()) {
            glTexCoordPointer(2, GL_FLOAT, 4 * sizeof(GLfloat), corners.data());
            glVertexPointer(2, GL_FLOAT, 4 * sizeof(GLfloat), corners.data() + 2);
            glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(corners.size() / 4));
        }
        corners.clear();
    }
    void corner(double s, double t, double x, double y) {
        corners.push_back(static_cast<GLfloat>(s));
        corners.push_back(static_cast<GLfloat>(t));
        corners.push_back(static_cast<GLfloat>(x));
        corners.push_back(static_cast<GLfloat>(y));
    }
};
SpriteBatch batch;

// Unscaled pictures keep their exact pixels; stretched ones are smoothed. -1: draws nothing.
int spriteFilter(const fkut_SpriteModel& sprite) {
    const double w = sprite.getPixelWidth(), h = sprite.getPixelHeight();
    if (!sprite.hasPicture() || w <= 0.0 || h <= 0.0) return -1;
    int ax = 0, ay = 0, aw = 0, ah = 0;
    sprite.getImageArea(ax, ay, aw, ah);
    if (aw <= 0 || ah <= 0) return -1;
    const bool unscaled = std::fabs(w - aw) < 1e-9 && std::fabs(h - ah) < 1e-9;
    return unscaled ? FilterNearest : FilterLinear;
}

void drawSprite(const fkut_SpriteModel& sprite, int filter) {
    if (filter < 0) return;
    const double w = sprite.getPixelWidth(), h = sprite.getPixelHeight();
    int ax = 0, ay = 0, aw = 0, ah = 0;
    sprite.getImageArea(ax, ay, aw, ah);
    const fk_Image& image = sprite.getImage();
    const unsigned int texture = fk_GpuCache::textureOf(image);
    if (texture == 0 || texture != batch.texture || filter != batch.filter) {
        batch.flush();   // what is queued draws with the texture and filter it was queued for
        bool opaque = false;
        batch.texture = 0;
        if (!fk_GpuCache::bindImage(image, filter, fk_GpuCache::Wrap::Clamp, opaque)) return;
        batch.texture = fk_GpuCache::textureOf(image);
        batch.filter = filter;
    }
    const double pw = image.getWidth(), ph = image.getHeight();
    const double s0 = ax / pw, s1 = (ax + aw) / pw, t0 = ay / ph, t1 = (ay + ah) / ph;
    const double left = sprite.getLeft(), top = sprite.getTop();
    batch.corner(s0, t1, left, top - h);
    batch.corner(s1, t1, left + w, top - h);
    batch.corner(s1, t0, left + w, top);
    batch.corner(s0, t0, left, top);
}

void beginOverlays(int width, int height) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-width / 2.0, width / 2.0, -height / 2.0, height / 2.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    fk_GpuCache::forgetBindings();
    batch.texture = 0;
    batch.filter = -1;
    batch.corners.clear();
    // Sprites draw from client memory.
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
}

void endOverlays() {
    batch.flush();
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
}

void drawOverlays(const fk_World& scene, int width, int height) {
    if (scene.getOverlays().empty()) return;
    beginOverlays(width, height);
    for (const fk_Model* model : scene.getOverlays())
        if (const auto* sprite = dynamic_cast<const fkut_SpriteModel*>(model))
            drawSprite(*sprite, spriteFilter(*sprite));
    endOverlays();
}

// The frame of the scene's camera and lights, cleared.
void beginFrame(const fk_World* scene, int width, int height, int pixelWidth, int pixelHeight) {
    glViewport(0, 0, pixelWidth, pixelHeight);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!scene) return;
    loadPerspective(width, height);
    loadView(scene->getCamera());
    setLights(*scene);
}

}   // namespace

namespace fk_Renderer {

void drawScene(const fk_World* scene, int width, int height, int pixelWidth, int pixelHeight) {
    beginFrame(scene, width, height, pixelWidth, pixelHeight);
    if (!scene) return;
    drawModels(*scene);
    drawOverlays(*scene, width, height);
}

void drawEverything(const fk_World* scene, int width, int height) {
    const unsigned long draws = modelDraws, repeats = repeatsSkipped;
    // Into a single pixel: the states are what counts here, not the pixels. A model that asks
    // for the same states as one drawn already (same kind of shape, picture, filter, combine
    // mode, flags, shading and see-through material) is not drawn again.
    beginFrame(scene, width, height, 1, 1);
    const bool blends = scene != nullptr && scene->getBlending();
    struct States {
        fk_ShapeKind kind;
        unsigned int texture, flags;
        int filter, combine;
        bool smooth, seeThrough;
        bool operator==(const States& o) const {
            return kind == o.kind && texture == o.texture && flags == o.flags && filter == o.filter &&
                   combine == o.combine && smooth == o.smooth && seeThrough == o.seeThrough;
        }
    };
    std::vector<States> drawn;
    auto drawOnce = [&](const fk_Model& model, unsigned int flags) {
        const fk_Shape& shape = *model.getShape();
        const Picture p = pictureOf(shape);
        const States states{
            shape.getKind(),          p.image ? fk_GpuCache::textureOf(*p.image) : 0u, flags, p.filter, p.combine,
            model.getSmoothShading(), model.getMaterial()->getAlpha() < 1.0f};
        for (const States& d : drawn)
            if (d == states) return;
        drawn.push_back(states);
        drawModel(model, blends, flags);
    };
    beginModels();
    // Each model with its draw flags, or its shape's own while it has none (a hidden model is
    // shown later); a plain shape also with corner points and edges (a contact box shown).
    for (const fk_Model* model = fk_Model::firstAlive(); model; model = model->nextAlive()) {
        const fk_Shape* shape = model->getShape();
        if (!shape || shape->getKind() == fk_ShapeKind::Light || dynamic_cast<const fkut_SpriteModel*>(model)) continue;
        const unsigned int flags = model->getDrawFlags() != 0 ? model->getDrawFlags() : shape->defaultDrawFlags();
        drawOnce(*model, flags);
        if (!isTextured(*shape)) drawOnce(*model, flags | DrawPoints | DrawLines);
    }
    endModels();
    beginOverlays(width, height);
    struct SpriteStates {
        unsigned int texture;
        int filter;
    };
    std::vector<SpriteStates> sprites;
    for (const fk_Model* model = fk_Model::firstAlive(); model; model = model->nextAlive()) {
        const auto* sprite = dynamic_cast<const fkut_SpriteModel*>(model);
        if (!sprite || spriteFilter(*sprite) < 0) continue;
        for (const int filter : {FilterNearest, FilterLinear}) {
            const SpriteStates states{fk_GpuCache::textureOf(sprite->getImage()), filter};
            bool seen = false;
            for (const SpriteStates& d : sprites) seen = seen || (d.texture == states.texture && d.filter == filter);
            if (seen) continue;
            sprites.push_back(states);
            drawSprite(*sprite, filter);
        }
    }
    endOverlays();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    modelDraws = draws;
    repeatsSkipped = repeats;
}

unsigned long modelFaceDrawCount() { return modelDraws; }
unsigned long skippedRepeatCount() { return repeatsSkipped; }

}   // namespace fk_Renderer
