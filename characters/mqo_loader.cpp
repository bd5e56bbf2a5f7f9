/*
 * Loads a Metasequoia model into a CharacterModel in two passes. scanMQOLines gathers materials,
 * texture names, object names and each object's first-face material from the file's lines. readMQO
 * then sizes the per-joint arrays, loads each texture and builds one mesh per object. Images and
 * shapes are shared through the caches of characterCaches(), keyed by texture path or by model
 * path plus object name, each with a reference count. Every failure prints a message and calls
 * clear before answering false.
 */
#include "characters/mqo_loader.h"

#include "characters/character_model.h"
#include "characters/text_fields.h"
#include "kit/image/image.h"
#include "kit/math/color.h"
#include "kit/message.h"
#include "kit/shape/ifs_texture.h"
#include "kit/shape/index_face_set.h"

namespace {

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// Token i of the line, or an empty token past its end.
std::string_view tokenAt(const std::vector<std::string>& tokens, std::size_t i) {
    return i < tokens.size() ? std::string_view(tokens[i]) : std::string_view();
}

// The text after the double quote at openQuote up to the last double quote of text; with no
// later double quote, up to the end of text.
std::string quotedName(const std::string& text, std::size_t openQuote) {
    // Example: text `Object "arm" {` with openQuote 7 gives first 8 and closeQuote 11, so "arm".
    // The close is the last quote of the whole text, so a quote inside the name stays part of it.
    const std::size_t closeQuote = text.rfind('"');
    const std::size_t first = openQuote + 1;
    if (closeQuote == std::string::npos || closeQuote <= openQuote) return text.substr(first);
    return text.substr(first, closeQuote - first);
}

// Working values of one pre-read: every material overwrites them through the kit's setters, so a
// refused value keeps that of the previous material.
struct MaterialReader {
    fk_Color colour{0.2, 0.2, 0.2};
    fk_Material material;

    // Reads the material that starts at token v and appends it, with its texture, to the model.
    // Answers whether scanning the line goes on (at token v + 1).
    bool read(const std::vector<std::string>& tokens, std::size_t v, CharacterModel& model) {
        // Each number sits in a fixed window of its token: five characters after a four-character
        // prefix such as "col(", four after six characters for the power, and the first five of
        // the alpha token. For example "col(0.800" reads 0.800, and readReal stops at a closing
        // ")".
        const double r = readReal(textWindow(tokenAt(tokens, v), 4, 5));
        const double g = readReal(tokenAt(tokens, v + 1));
        const double b = readReal(tokenAt(tokens, v + 2));
        const double a = readReal(textWindow(tokenAt(tokens, v + 3), 0, 5));
        const double diffuse = readReal(textWindow(tokenAt(tokens, v + 4), 4, 5));
        const double ambient = readReal(textWindow(tokenAt(tokens, v + 5), 4, 5));
        const double emission = readReal(textWindow(tokenAt(tokens, v + 6), 4, 5));
        const double specular = readReal(textWindow(tokenAt(tokens, v + 7), 4, 5));
        const double power = readReal(textWindow(tokenAt(tokens, v + 8), 6, 4));

        colour.init(r, g, b, a);
        // The channels are read back from colour, so each product uses what init stored; a red of
        // 0.8 with diffuse 0.5 gives a diffuse red of 0.4.
        const double R = colour.getRed(), G = colour.getGreen(), B = colour.getBlue();
        material.setDiffuse(R * diffuse, G * diffuse, B * diffuse);
        material.setAmbient(R * ambient, G * ambient, B * ambient);
        material.setEmission(R * emission, G * emission, B * emission);
        material.setSpecular(R * specular, G * specular, B * specular);
        material.setShininess(power);
        model.materials.push_back(material);

        // Token v + 9 is the only place a texture is looked for; without it the material gets
        // texture -1.
        if (v + 9 >= tokens.size()) {
            model.materialTexture.push_back(-1);
            return false;
        }
        const std::string& token = tokens[v + 9];
        const std::size_t tex = token.find("tex(");
        const std::size_t quote = tex == std::string::npos ? std::string::npos : token.find('"', tex);
        if (quote == std::string::npos) {
            model.materialTexture.push_back(-1);
            return false;
        }
        const std::string name = quotedName(token, quote);
        // Each texture name is kept once: with names ["a.bmp"], a later material using "a.bmp"
        // gets 0, and one using "b.bmp" appends it and gets 1.
        int index = 0;
        while (index < static_cast<int>(model.textureNames.size()) && model.textureNames[index] != name) ++index;
        if (index == static_cast<int>(model.textureNames.size())) model.textureNames.push_back(name);
        model.materialTexture.push_back(index);
        return true;
    }
};

// The block starts after the first line containing "Material" and ends before the next line
// containing "}". Every token containing "col(" starts a material, and a false answer from read
// skips the rest of its line.
void readMaterials(const std::vector<std::string>& lines, CharacterModel& model) {
    std::size_t line = 0;
    while (line < lines.size() && !contains(lines[line], "Material")) ++line;
    if (line == lines.size()) return;
    MaterialReader reader;
    for (++line; line < lines.size() && !contains(lines[line], "}"); ++line) {
        const std::vector<std::string> tokens = splitString(lines[line], " ");
        for (std::size_t v = 0; v < tokens.size(); ++v)
            if (contains(tokens[v], "col(") && !reader.read(tokens, v, model)) break;
    }
}

// The object's name when the line is an object line.
bool objectLine(const std::string& line, std::string& name) {
    const std::size_t at = line.find("Object \"");
    if (at == std::string::npos) return false;
    name = quotedName(line, at + 7);
    return true;
}

// "<base>" takes index 0, so object k's entry in objectMaterial is k - 1. materialCount fixes the
// valid material indices from the materials already read.
bool readObjects(const std::vector<std::string>& lines, CharacterModel& model) {
    model.objectNames.push_back("<base>");
    const int materialCount = static_cast<int>(model.materials.size());
    std::string name, ignored;
    std::size_t line = 0;
    while (line < lines.size()) {
        if (!objectLine(lines[line], name)) {
            ++line;
            continue;
        }
        model.objectNames.push_back(name);
        // The face line is searched only up to the next object line, so that every object line
        // gives exactly one object.
        std::size_t face = line + 1;
        while (face < lines.size() && !contains(lines[face], "M(") && !objectLine(lines[face], ignored)) ++face;
        // Without a face line, line moves to the next object line (or the end), which the outer
        // loop then reads as the next object.
        if (face == lines.size() || !contains(lines[face], "M(")) {
            model.objectMaterial.push_back(-1);
            line = face;
            continue;
        }
        const std::string& text = lines[face];
        // For example a face line holding "M(2)" gives the text "2" between the parentheses and
        // material 2.
        const std::size_t open = text.find("M(") + 2;
        const std::size_t close = text.find(')', open);
        if (close == std::string::npos) return false;
        const int material = readInteger(std::string_view(text).substr(open, close - open));
        model.objectMaterial.push_back(material >= 0 && material < materialCount ? material : -1);
        line = face + 1;
    }
    return true;
}

// The image reader the texture's name asks for.
bool readTexture(fk_Image& image, const std::string& name, const std::string& path, bool& isBMP) {
    // Only these extensions, in lower, upper or capitalised case, choose PNG or JPEG. Any other
    // name, such as one ending ".tga", is read as BMP and flagged for the alpha mask.
    isBMP = false;
    if (contains(name, ".png") || contains(name, ".PNG") || contains(name, ".Png")) return image.loadPNG(path);
    if (contains(name, ".jpg") || contains(name, ".JPG") || contains(name, ".Jpg") || contains(name, ".jpeg") ||
        contains(name, ".JPEG") || contains(name, ".Jpeg"))
        return image.loadJPEG(path);
    isBMP = true;
    return image.loadBMP(path);
}

// A BMP texture's alpha comes from the red bytes of its mask beside it: the name without its
// last four characters followed by "_a.bmp". A missing mask changes nothing.
void applyAlphaMask(fk_Image& texture, fk_Image& scratch, const std::string& folder, const std::string& name) {
    // "skin.bmp" in folder "data/" gives the mask "data/skin_a.bmp"; a name shorter than four
    // characters is kept whole.
    const std::string stem = name.size() < 4 ? name : name.substr(0, name.size() - 4);
    if (!scratch.loadBMP(folder + stem + "_a.bmp")) return;
    // The loop runs over the mask's width and height, and only the texture's alpha changes.
    for (int y = 0; y < scratch.getHeight(); ++y)
        for (int x = 0; x < scratch.getWidth(); ++x) texture.setPixelAlpha(x, y, scratch.getPixelRed(x, y));
}

// Registers a new object under key and in the shared reverse maps with a count of 1; later cache
// hits raise the count instead.
template <class Object>
void enterShared(Object* object, const std::string& key, std::map<std::string, Object*>& cache) {
    CharacterCaches& caches = characterCaches();
    cache[key] = object;
    caches.cacheKey[object] = key;
    caches.cacheRefCount[object] = 1;
}

}   // namespace

// Materials come first, so readObjects can check each face's material index against their count.
bool scanMQOLines(const std::vector<std::string>& lines, CharacterModel& model) {
    readMaterials(lines, model);
    return readObjects(lines, model);
}

bool CharacterModel::scanMQO(const std::string& path) {
    std::vector<std::string> lines;
    if (!readTextFile(path, lines)) return false;
    return scanMQOLines(lines, *this);
}

bool CharacterModel::readMQO(const std::string& path) {
    // The alpha masks are read into this scratch picture; it goes with the call on every path.
    fk_Image scratch(0, 0);
    // Emptied first because the scan appends without clearing; emptied again after a failed scan
    // to drop the partial lists.
    clear();

    if (!scanMQO(path)) {
        fk_PrintMessage("Enum Object Error.");
        clear();
        return false;
    }

    // objectNames includes "<base>", so three objects give four joints and three shapes.
    jointCount = static_cast<int>(objectNames.size());
    jointModels.assign(jointCount, nullptr);
    meshModels.assign(jointCount, nullptr);
    shapes.assign(jointCount - 1, nullptr);
    textures.assign(textureNames.size(), nullptr);
    jointShown.assign(jointCount, false);

    // "data/man.mqo" gives the folder "data/"; a path without "/" gives an empty folder, and
    // texture names are used as they stand.
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    CharacterCaches& caches = characterCaches();

    for (std::size_t k = 0; k < textureNames.size(); ++k) {
        const std::string texturePath = folder + textureNames[k];
        // A texture already loaded under the same full path is shared and keeps the alpha it got
        // when first read.
        const auto cached = caches.textureCache.find(texturePath);
        if (cached != caches.textureCache.end()) {
            textures[k] = cached->second;
            ++caches.cacheRefCount[cached->second];
            continue;
        }
        fk_Image* image = new fk_Image(0, 0);
        textures[k] = image;
        // The image enters the cache before it is read, so it is already shared under its path
        // when a failed read calls clear.
        enterShared(image, texturePath, caches.textureCache);
        bool isBMP = false;
        if (!readTexture(*image, textureNames[k], texturePath, isBMP)) {
            fk_PrintMessage("Texture File(%s) Read Error.", texturePath.c_str());
            clear();
            return false;
        }
        if (isBMP) applyAlphaMask(*image, scratch, folder, textureNames[k]);
    }

    for (int k = 0; k < jointCount; ++k) {
        jointModels[k] = new fk_Model;
        meshModels[k] = new fk_Model;
        if (k >= 1) {
            const int m = objectMaterial[k - 1];
            const bool hasMaterial = m >= 0 && m < static_cast<int>(materials.size());
            // Joint 0, the base, gets models but no shape. Object k uses objectMaterial[k - 1] and
            // shapes[k - 1], shared under e.g. "data/man.mqoarm".
            const std::string key = path + objectNames[k];
            fk_Shape*& shape = shapes[k - 1];
            const auto cached = caches.shapeCache.find(key);
            if (cached != caches.shapeCache.end()) {
                shape = cached->second;
                ++caches.cacheRefCount[shape];
            } else {
                const int texture = hasMaterial ? materialTexture[m] : -1;
                bool read = false;
                // No material, or a material without a valid texture index, gives a plain face
                // set; otherwise a textured one bound to that image with linear filtering.
                if (texture < 0 || texture >= static_cast<int>(textures.size())) {
                    fk_IndexFaceSet* mesh = new fk_IndexFaceSet;
                    shape = mesh;
                    read = mesh->loadMQOObject(path, objectNames[k], true, true, false);
                } else {
                    fk_IFSTexture* mesh = new fk_IFSTexture;
                    shape = mesh;
                    mesh->setImage(textures[texture]);
                    mesh->setFilter(FilterLinear);
                    read = mesh->loadMQOObject(path, objectNames[k], -1, true);
                }
                if (!read) {
                    // The shape stands in shapes but in no cache; clear deletes it.
                    fk_PrintMessage("MQO File Read Error.");
                    clear();
                    return false;
                }
                enterShared(shape, key, caches.shapeCache);
            }
            meshModels[k]->setShape(shape);
            meshModels[k]->setMaterial(hasMaterial ? materials[m] : fk_Material());
            meshModels[k]->setSmoothShading(true);
            // Each object joint is made a child of the base joint 0, and every joint, the base
            // included, starts shown.
            parentTable[k] = 0;
        }
        jointShown[k] = true;
    }
    return true;
}
