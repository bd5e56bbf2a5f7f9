#include "characters/character_model.h"

#include "kit/image/image.h"
#include "kit/scene/world.h"
#include "kit/shape/shape.h"

// --- shared caches ---

CharacterCaches& characterCaches() {
    // Made on first use and never destroyed: characters with static storage may still release
    // into the caches while other statics are being torn down at exit. The pointer keeps the maps
    // reachable, so a leak check does not count them.
    static CharacterCaches* const caches = new CharacterCaches;
    return *caches;
}

namespace {

// The caches exist before main runs, whatever the order of the other start-up work.
const CharacterCaches& cachesAtStartUp = characterCaches();

// Drops one reference of a cached object; at the last one the object is deleted and leaves every
// map. An object the caches do not know (a shape whose kit reader failed) belongs to the caller
// alone and is deleted at once, without touching any count.
template <class Object>
void releaseShared(Object* object, std::map<std::string, Object*>& cache) {
    CharacterCaches& caches = characterCaches();
    const auto count = caches.cacheRefCount.find(object);
    if (count == caches.cacheRefCount.end()) {
        delete object;
        return;
    }
    if (--count->second > 0) return;
    caches.cacheRefCount.erase(count);
    const auto key = caches.cacheKey.find(object);
    if (key != caches.cacheKey.end()) {
        const auto entry = cache.find(key->second);
        if (entry != cache.end() && entry->second == object) cache.erase(entry);
        caches.cacheKey.erase(key);
    }
    delete object;
}

}   // namespace

// --- life cycle ---

CharacterModel::CharacterModel() { clear(); }

CharacterModel::~CharacterModel() { clear(); }

void CharacterModel::clear() {
    // Deleting a kit model takes it out of the model tree, so meshes and joints may go in any
    // order.
    for (fk_Model* mesh : meshModels) delete mesh;
    meshModels.clear();
    for (fk_Model* joint : jointModels) delete joint;
    jointModels.clear();

    CharacterCaches& caches = characterCaches();
    for (fk_Shape* shape : shapes)
        if (shape) releaseShared(shape, caches.shapeCache);
    shapes.clear();
    for (fk_Image* image : textures)
        if (image) releaseShared(image, caches.textureCache);
    textures.clear();

    objectNames.clear();
    textureNames.clear();
    materialTexture.clear();
    objectMaterial.clear();
    materials.clear();
    parentTable.clear();
    motions.clear();

    jointCount = 0;
    linked = false;
    jointShown.clear();
    motionFrame.clear();
    motionLength.clear();
    currentMotion = 0;
}

// --- scene entry ---

void CharacterModel::addToScene(fk_World* scene) {
    if (!scene) return;
    for (int i = 0; i < jointCount && i < static_cast<int>(meshModels.size()); ++i) scene->addModel(meshModels[i]);
}

void CharacterModel::removeFromScene(fk_World* scene) {
    if (!scene) return;
    for (int i = 0; i < jointCount && i < static_cast<int>(meshModels.size()); ++i) scene->removeModel(meshModels[i]);
}
