/*
 * Turns a scene into fixed-size entries of plain numbers: one frame entry from the sizes, blending
 * and camera, then one entry per light, per drawing model and per drawing sprite, in list order.
 * take stores them; matches rebuilds them one at a time and compares each byte for byte with the
 * stored one, stopping at the first difference. Each builder answers false for a model that gives
 * no entry of its kind, so both sides skip the same models.
 */
#include "kit/gl/frame_record.h"

#include <cstring>

#include "kit/scene/model.h"
#include "kit/scene/world.h"
#include "kit/shape/ifs_texture.h"
#include "kit/shape/rect_texture.h"
#include "kit/sprite/sprite_model.h"

// Entries are compared byte for byte: every byte of them is a member.
static_assert(sizeof(fk_FrameRecord::Frame) == 9 * 8 + 8 * 4, "no padding in a frame entry");
static_assert(sizeof(fk_FrameRecord::Light) == 3 * 8 + 10 * 4, "no padding in a light entry");
static_assert(sizeof(fk_FrameRecord::Model) == 2 * 8 + 2 * 8 + 16 * 8 + 14 * 4 + 4 * 4, "no padding in a model entry");
static_assert(sizeof(fk_FrameRecord::Sprite) == 8 + 8 + 4 * 8 + 4 * 4, "no padding in a sprite entry");

namespace {

using Frame = fk_FrameRecord::Frame;
using Light = fk_FrameRecord::Light;
using Model = fk_FrameRecord::Model;
using Sprite = fk_FrameRecord::Sprite;

// Comparing raw bytes is exact only because entries have no padding and each builder zeroes its
// entry before filling it.
template <class Entry>
bool same(const Entry& a, const Entry& b) {
    return std::memcmp(&a, &b, sizeof(Entry)) == 0;
}

void put(const fk_Vector& v, double* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

// Only the three colour channels are taken; alpha is read separately where it matters.
void put(const fk_Color& c, float* out) {
    out[0] = c.col[0];
    out[1] = c.col[1];
    out[2] = c.col[2];
}

// --- what the renderer reads, entry by entry (kit/gl/renderer.cpp draws from the same) ---

Frame frameOf(const fk_World* scene, int width, int height, int pixelWidth, int pixelHeight) {
    // Zero-filled, so without a camera the camera numbers stay 0 and flags[1] and flags[3] stay 0.
    Frame f{};
    f.size[0] = width;
    f.size[1] = height;
    f.size[2] = pixelWidth;
    f.size[3] = pixelHeight;
    // With no scene every flag stays 0, so this entry differs from the entry of any scene.
    if (scene == nullptr) return f;
    f.flags[0] = 1;
    f.flags[2] = scene->getBlending() ? 1 : 0;
    if (const fk_Model* camera = scene->getCamera()) {
        f.flags[1] = 1;
        put(camera->getGlobalPosition(), f.camera);
        put(camera->getGlobalDirection(), f.camera + 3);
        put(camera->getGlobalUpVector(), f.camera + 6);
    }
    return f;
}

bool lightOf(const fk_Model& model, Light& e) {
    const fk_Shape* shape = model.getShape();
    if (shape == nullptr || shape->getKind() != fk_ShapeKind::Light) return false;
    // The caller reuses one entry for the whole list, so it is reset before filling.
    e = Light{};
    put(model.getGlobalDirection(), e.direction);
    const fk_Material& m = *model.getMaterial();
    put(m.getAmbient(), e.colours);
    put(m.getDiffuse(), e.colours + 3);
    put(m.getSpecular(), e.colours + 6);
    return true;
}

bool modelOf(const fk_Model& model, Model& e) {
    const unsigned int flags = model.getDrawFlags();
    const fk_Shape* shape = model.getShape();
    // The same models the renderer's drawModel leaves out.
    if (flags == 0 || shape == nullptr || shape->getKind() == fk_ShapeKind::Light) return false;
    // Zeroed, so a shape without a picture keeps a null picture and picture revision 0.
    e = Model{};
    e.shape = shape;
    e.revisions[0] = shape->getRevision();
    model.getGlobalMatrix(e.matrix);
    const fk_Material& m = *model.getMaterial();
    e.material[0] = m.getAlpha();
    e.material[1] = m.getShininess();
    put(m.getAmbient(), e.material + 2);
    put(m.getDiffuse(), e.material + 5);
    put(m.getSpecular(), e.material + 8);
    put(m.getEmission(), e.material + 11);
    e.settings[0] = static_cast<int>(flags);
    e.settings[1] = model.getSmoothShading() ? 1 : 0;
    // An IFSTexture can return a null image; then no picture is recorded.
    const fk_Image* picture = nullptr;
    if (shape->getKind() == fk_ShapeKind::IFSTexture) {
        const auto& mesh = static_cast<const fk_IFSTexture&>(*shape);
        picture = mesh.getImage();
        e.settings[2] = mesh.getFilter();
        e.settings[3] = mesh.getCombineMode();
    } else if (shape->getKind() == fk_ShapeKind::RectTexture) {
        const auto& rect = static_cast<const fk_RectTexture&>(*shape);
        picture = &rect.getImage();
        e.settings[2] = rect.getFilter();
        e.settings[3] = rect.getCombineMode();
    }
    if (picture != nullptr) {
        e.picture = picture;
        e.revisions[1] = picture->getRevision();
    }
    return true;
}

bool spriteOf(const fk_Model& model, Sprite& e) {
    // The same cases that make the renderer's spriteFilter answer -1 yield no entry here.
    const auto* sprite = dynamic_cast<const fkut_SpriteModel*>(&model);
    if (sprite == nullptr || !sprite->hasPicture()) return false;
    const double w = sprite->getPixelWidth(), h = sprite->getPixelHeight();
    if (w <= 0.0 || h <= 0.0) return false;
    e = Sprite{};
    sprite->getImageArea(e.cut[0], e.cut[1], e.cut[2], e.cut[3]);
    if (e.cut[2] <= 0 || e.cut[3] <= 0) return false;
    e.picture = &sprite->getImage();
    e.revision = sprite->getImage().getRevision();
    e.place[0] = sprite->getLeft();
    e.place[1] = sprite->getTop();
    e.place[2] = w;
    e.place[3] = h;
    return true;
}

// Whether the entries the list gives, in order, are exactly the recorded ones.
template <class Entry, class Of>
bool listMatches(const std::vector<fk_Model*>& list, const std::vector<Entry>& recorded, Of entryOf) {
    // n counts entries produced so far. Example: three models where the second gives none, against
    // two recorded entries: the first is compared with recorded[0], the third with recorded[1],
    // and n ends at 2, a match; any further producing model finds n at 2 and fails.
    size_t n = 0;
    Entry e;
    for (const fk_Model* model : list) {
        if (!entryOf(*model, e)) continue;
        if (n >= recorded.size() || !same(e, recorded[n])) return false;
        ++n;
    }
    return n == recorded.size();
}

template <class Entry, class Of>
void recordList(const std::vector<fk_Model*>& list, std::vector<Entry>& recorded, Of entryOf) {
    // clear keeps the capacity, so once grown to the scene's size no allocation follows.
    recorded.clear();
    Entry e;
    for (const fk_Model* model : list)
        if (entryOf(*model, e)) recorded.push_back(e);
}

}   // namespace

bool fk_FrameRecord::matches(const fk_World* scene, int width, int height, int pixelWidth, int pixelHeight) const {
    // The frame entry is checked before any list; while nothing is taken the answer is false.
    if (!taken_ || !same(frameOf(scene, width, height, pixelWidth, pixelHeight), frame_)) return false;
    // A null scene has no lists; its frame entry already marks it.
    if (scene == nullptr) return true;
    return listMatches(scene->getLights(), lights_, lightOf) && listMatches(scene->getModels(), models_, modelOf) &&
           listMatches(scene->getOverlays(), sprites_, spriteOf);
}

void fk_FrameRecord::take(const fk_World* scene, int width, int height, int pixelWidth, int pixelHeight) {
    frame_ = frameOf(scene, width, height, pixelWidth, pixelHeight);
    // Cleared even for a null scene, so no entries of an earlier scene survive.
    lights_.clear();
    models_.clear();
    sprites_.clear();
    if (scene != nullptr) {
        recordList(scene->getLights(), lights_, lightOf);
        recordList(scene->getModels(), models_, modelOf);
        recordList(scene->getOverlays(), sprites_, spriteOf);
    }
    taken_ = true;
}
