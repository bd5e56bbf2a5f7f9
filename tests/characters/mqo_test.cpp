// Metasequoia loading: the pre-read's materials, textures and objects, the meshes and pictures
// that come out, the texture readers and alpha masks, and malformed files.
#include <cmath>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "characters/character_model.h"
#include "characters/mqo_loader.h"
#include "characters/text_fields.h"
#include "kit/image/image.h"
#include "kit/shape/ifs_texture.h"
#include "kit/shape/index_face_set.h"
#include "model_fixtures.h"

namespace {

using namespace model_fixtures;

// Only red, green and blue are compared, to within 1e-6. Alpha is not checked. what labels the
// failure.
void expectColour(const fk_Color& c, double r, double g, double b, const std::string& what) {
    EXPECT_NEAR(c.getRed(), r, 1e-6) << what;
    EXPECT_NEAR(c.getGreen(), g, 1e-6) << what;
    EXPECT_NEAR(c.getBlue(), b, 1e-6) << what;
}

// This is the state a character must be in after clear or after a failed read: every container is
// empty and jointCount is zero.
void expectEmpty(const CharacterModel& model) {
    EXPECT_EQ(model.jointCount, 0);
    EXPECT_TRUE(model.jointModels.empty());
    EXPECT_TRUE(model.meshModels.empty());
    EXPECT_TRUE(model.shapes.empty());
    EXPECT_TRUE(model.textures.empty());
    EXPECT_TRUE(model.materials.empty());
    EXPECT_TRUE(model.textureNames.empty());
    EXPECT_TRUE(model.materialTexture.empty());
    EXPECT_TRUE(model.objectNames.empty());
    EXPECT_TRUE(model.objectMaterial.empty());
    EXPECT_TRUE(model.parentTable.empty());
    EXPECT_TRUE(model.jointShown.empty());
}

void expectCachesEmpty() {
    const CharacterCaches& caches = characterCaches();
    EXPECT_TRUE(caches.textureCache.empty());
    EXPECT_TRUE(caches.shapeCache.empty());
    EXPECT_TRUE(caches.cacheRefCount.empty());
    EXPECT_TRUE(caches.cacheKey.empty());
}

// Gives the reference count the caches hold for object, or 0 when it is not listed. The const_cast
// is needed only to look up a map keyed by non-const pointers.
int countOf(const fk_BaseObject* object) {
    const auto& counts = characterCaches().cacheRefCount;
    const auto found = counts.find(const_cast<fk_BaseObject*>(object));
    return found == counts.end() ? 0 : found->second;
}

// Every test leaves the process-wide caches as it found them: empty.
class MqoTest : public ::testing::Test {
protected:
    // Locals of a test body are destroyed before TearDown runs, so any character a test leaves
    // alive at its end still counts as released here.
    void TearDown() override { expectCachesEmpty(); }
};

// --- the pre-read, on lines ---

std::vector<std::string> linesOf(const std::string& text) {
    // A text that ends in "\n" leaves an empty last piece. Dropping it makes the vector hold
    // exactly the file's lines.
    std::vector<std::string> lines = splitString(text, "\n");
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

// The colour multiplies each factor. For a, col (1, 0.5, 0.25) with dif 0.8 gives (0.8, 0.4, 0.2).
// For b, col 2.0 is refused, so dif 0.5 applies to the kept (1, 0.5, 0.25) and gives (0.5, 0.25,
// 0.125). b's power 200 is refused as well, so its shininess stays 30.
TEST_F(MqoTest, MaterialColoursAreFactorsOfTheColour) {
    CharacterModel model;
    const std::string text = modelText(
        {
            "\t\"a\" col(1.000 0.500 0.250 1.000) dif(0.800) amb(0.600) emi(0.100) spc(0.200) power(30.00)\n",
            // Refused colour (2.0 is out of range) and refused shininess: the previous values stay.
            "\t\"b\" col(2.000 0.100 0.100 1.000) dif(0.500) amb(0.500) emi(0.500) spc(0.500) power(200.0)\n",
            // Refused factor product: diffuse 0.5 x 4 = 2 is refused, the others are taken.
            "\t\"c\" col(0.500 0.500 0.500 1.000) dif(4.000) amb(1.000) emi(0.000) spc(0.000) power(100.00)\n",
        },
        "");
    // Colours that are out of range are refused value by value; they do not fail the scan.
    ASSERT_TRUE(scanMQOLines(linesOf(text), model));
    ASSERT_EQ(model.materials.size(), 3u);
    EXPECT_EQ(model.materialTexture, (std::vector<int>{-1, -1, -1}));

    const fk_Material& a = model.materials[0];
    expectColour(a.getDiffuse(), 0.8, 0.4, 0.2, "a diffuse");
    expectColour(a.getAmbient(), 0.6, 0.3, 0.15, "a ambient");
    expectColour(a.getEmission(), 0.1, 0.05, 0.025, "a emission");
    expectColour(a.getSpecular(), 0.2, 0.1, 0.05, "a specular");
    EXPECT_FLOAT_EQ(a.getShininess(), 30.0f);
    EXPECT_FLOAT_EQ(a.getAlpha(), 1.0f);

    const fk_Material& b = model.materials[1];   // colour stays (1, 0.5, 0.25)
    expectColour(b.getDiffuse(), 0.5, 0.25, 0.125, "b diffuse");
    EXPECT_FLOAT_EQ(b.getShininess(), 30.0f);

    const fk_Material& c = model.materials[2];
    // For c, col 0.5 times dif 4 gives 2, which is refused, so the diffuse from b remains. amb 1
    // times 0.5 gives 0.5 and is taken.
    expectColour(c.getDiffuse(), 0.5, 0.25, 0.125, "c diffuse kept from b");
    expectColour(c.getAmbient(), 0.5, 0.5, 0.5, "c ambient");
    EXPECT_FLOAT_EQ(c.getShininess(), 100.0f);

    // The list of names always starts with the base entry. objectMaterial holds one entry per real
    // object, so a file with no objects leaves it empty.
    EXPECT_EQ(model.objectNames, std::vector<std::string>{"<base>"});
    EXPECT_TRUE(model.objectMaterial.empty());
}

TEST_F(MqoTest, TextureNamesOfMaterials) {
    CharacterModel model;
    const std::string text = modelText(
        {
            materialLine("m0", "skin.png"),
            materialLine("m1"),               // ends with its shininess token
            materialLine("m2", "skin.png"),   // the same texture: one name, one index
            "\t\"m3\" col(1 1 1 1) dif(1) amb(1) emi(1) spc(1) power(5) uv(1) tex(\"late.png\")\n",
            materialLine("m4", "my skin.bmp"),                                                // cut at the blank
            "\t\"m5\" col(1 1 1 1) dif(1) amb(1) emi(1) spc(1) power(5) tex(\"open.bmp)\n",   // one quote
            materialLine("m6", "b.jpg"),
        },
        "");
    ASSERT_TRUE(scanMQOLines(linesOf(text), model));
    // Each distinct name gets the next index. m3's tex( comes after another token that follows
    // power and is not read. A blank cuts "my skin.bmp" down to "my". A name with no closing quote
    // keeps the rest of the token, ")" included.
    EXPECT_EQ(model.textureNames, (std::vector<std::string>{"skin.png", "my", "open.bmp)", "b.jpg"}));
    // This runs material by material: m0 gets 0 (new), m1 gets -1, m2 gets 0 again, m3 gets -1, m4
    // gets 1, m5 gets 2 and m6 gets 3.
    EXPECT_EQ(model.materialTexture, (std::vector<int>{0, -1, 0, -1, 1, 2, 3}));
    EXPECT_EQ(model.materials.size(), 7u);
}

TEST_F(MqoTest, ObjectsAndTheirFirstFaceMaterials) {
    CharacterModel model;
    const std::string text =
        modelText({materialLine("m0"), materialLine("m1")},
                  triangleObject("first", "1") +
                      "Object \"no faces\" {\n\tvertex 0 {\n\t}\n}\n" +   // no face line before the next object
                      triangleObject("bad index", "7") + triangleObject("negative", "-1") +
                      "Object \"half {\n\tface 1 {\n\t\t3 V(0 1 2) M( 0)\n\t}\n}\n" +   // name with one quote
                      "Object \"last\" {\n}\n");                                        // no face line before the end
    // The scan still succeeds. Each odd object below only changes what is recorded for that
    // object.
    ASSERT_TRUE(scanMQOLines(linesOf(text), model));
    EXPECT_EQ(model.objectNames,
              (std::vector<std::string>{"<base>", "first", "no faces", "bad index", "negative", "half {", "last"}));
    // There is one entry per object, the base excluded. "first" gets 1. An object with no face
    // line gets -1. Index 7 is past the two materials and gets -1, and so does -1. "M( 0)" with a
    // blank reads as 0.
    EXPECT_EQ(model.objectMaterial, (std::vector<int>{1, -1, -1, -1, 0, -1}));
}

TEST_F(MqoTest, MalformedMaterialBlocksKeepTheRestUsable) {
    struct Case {
        const char* what;
        std::string text;
        std::size_t materials;
        std::vector<int> objectMaterial;
    };
    // Each case gives the number of materials expected and the first-face material of each object.
    const Case cases[] = {
        // The "}" never comes: the block runs to the end of the file and the objects still count.
        {"unclosed block", "Material 1 {\n" + materialLine("m0") + triangleObject("o", "0"), 1, {0}},
        // Missing tokens read as empty: the material keeps its place in the numbering.
        {"col( with fewer tokens",
         "Material 2 {\n\t\"short\" col(0.5 0.5\n" + materialLine("m1") + "}\n" + triangleObject("o", "1"),
         2,
         {1}},
        {"tokens shorter than their windows",
         "Material 1 {\n\t\"m\" col( 1 1 1) di a e s p\n}\n" + triangleObject("o", "0"),
         1,
         {0}},
        {"no material block", triangleObject("o", "0"), 0, {-1}},
        {"empty file", "", 0, {}},
    };
    for (const Case& c : cases) {
        CharacterModel model;
        // None of these malformed blocks fails the scan. A slot in materialTexture is still made
        // for each material, so the two vectors stay the same length.
        EXPECT_TRUE(scanMQOLines(linesOf(c.text), model)) << c.what;
        EXPECT_EQ(model.materials.size(), c.materials) << c.what;
        EXPECT_EQ(model.materialTexture.size(), c.materials) << c.what;
        EXPECT_EQ(model.objectMaterial, c.objectMaterial) << c.what;
    }

    // The short material reads its missing factors as 0: a black diffuse.
    CharacterModel model;
    // cases[1] is the "col( with fewer tokens" case.
    ASSERT_TRUE(scanMQOLines(linesOf(cases[1].text), model));
    expectColour(model.materials[0].getDiffuse(), 0, 0, 0, "short");
}

TEST_F(MqoTest, FaceLineWithoutClosingParenthesisFails) {
    CharacterModel model;
    // An M( with no closing parenthesis is the one malformation here that fails the scan itself.
    EXPECT_FALSE(scanMQOLines(linesOf("Object \"o\" {\n\t\t3 V(0 1 2) M(0\n}\n"), model));

    CharacterModel read;
    // readMQO fails on the same face line and must leave the character fully empty.
    EXPECT_FALSE(read.readMQO(
        writeText(folder() + "open_m.mqo",
                  modelText({materialLine("m")}, "Object \"o\" {\n\tface 1 {\n\t\t3 V(0 1 2) M(0\n\t}\n}\n"))));
    expectEmpty(read);
}

// --- whole reads ---

struct TexturedPair {
    // The path of the written .mqo file. The PNG sits beside it in the same folder.
    std::string path;
};

// Two objects: "body" textured with a 4 x 2 PNG, "belt" plain.
TexturedPair writeTexturedPair(const std::string& sub, Rgb texel = {10, 200, 30}) {
    // folder(sub) makes the subfolder, so each test that calls this gets its own files and cache
    // keys.
    const std::string dir = folder(sub);
    EXPECT_TRUE(writePNG(dir + "skin.png", 4, 2, solid(texel)));
    const std::string text = modelText({materialLine("skin", "skin.png"), materialLine("plain")},
                                       triangleObject("body", "0") + triangleObject("belt", "1", 5.0));
    return {writeText(dir + "pair.mqo", text)};
}

TEST_F(MqoTest, TexturedAndPlainObjects) {
    const TexturedPair pair = writeTexturedPair("pair/");
    CharacterModel model;
    ASSERT_TRUE(model.readMQO(pair.path));

    // The base joint plus the two objects gives 3 joints.
    EXPECT_EQ(model.jointCount, 3);
    EXPECT_EQ(model.objectNames, (std::vector<std::string>{"<base>", "body", "belt"}));
    EXPECT_EQ(model.objectMaterial, (std::vector<int>{0, 1}));
    EXPECT_EQ(model.textureNames, std::vector<std::string>{"skin.png"});
    EXPECT_EQ(model.materialTexture, (std::vector<int>{0, -1}));
    // Before any joint file, each object's joint is listed as a child of the base joint 0.
    EXPECT_EQ(model.parentTable, (std::map<int, int>{{1, 0}, {2, 0}}));
    EXPECT_EQ(model.jointShown, (std::vector<bool>{true, true, true}));
    ASSERT_EQ(model.jointModels.size(), 3u);
    ASSERT_EQ(model.meshModels.size(), 3u);
    ASSERT_EQ(model.shapes.size(), 2u);
    ASSERT_EQ(model.textures.size(), 1u);

    const fk_Image* image = model.textures[0];
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getWidth(), 4);
    EXPECT_EQ(image->getHeight(), 2);
    // (3, 1) is the last pixel of the 4 x 2 picture; it holds the texel's green 200.
    EXPECT_EQ(image->getPixelGreen(3, 1), 200);

    ASSERT_NE(model.shapes[0], nullptr);
    ASSERT_EQ(model.shapes[0]->getKind(), fk_ShapeKind::IFSTexture);
    const auto* body = static_cast<const fk_IFSTexture*>(model.shapes[0]);
    EXPECT_EQ(body->getImage(), image);
    EXPECT_EQ(body->getFilter(), FilterLinear);
    EXPECT_EQ(body->getMesh().triangleCount(), 1);
    EXPECT_FALSE(body->getMesh().cornerUVs.empty());

    ASSERT_NE(model.shapes[1], nullptr);
    ASSERT_EQ(model.shapes[1]->getKind(), fk_ShapeKind::IndexFaceSet);
    const auto* belt = static_cast<const fk_IndexFaceSet*>(model.shapes[1]);
    ASSERT_EQ(belt->getMesh().vertexCount(), 3);
    // positions is flat x, y, z, so index 3 is vertex 1's x: offset 5 + 1 = 6.
    EXPECT_FLOAT_EQ(belt->getMesh().positions[3], 6.0f);   // the file's coordinates unchanged

    EXPECT_EQ(model.meshModels[0]->getShape(), nullptr);
    for (int k = 1; k <= 2; ++k) {
        const fk_Model* mesh = model.meshModels[k];
        EXPECT_EQ(mesh->getShape(), model.shapes[k - 1]) << k;
        EXPECT_TRUE(mesh->getSmoothShading()) << k;
        // Both materials were written from the same col and dif, so both meshes show (0.8, 0.4,
        // 0.2).
        expectColour(mesh->getMaterial()->getDiffuse(), 0.8, 0.4, 0.2, "mesh material");
        EXPECT_EQ(model.jointModels[k]->getShape(), nullptr) << k;
        EXPECT_EQ(model.jointModels[k]->getParent(), nullptr) << k;   // unlinked until the joint file
    }
    // The textured object draws its texture and the plain one draws faces. These are separate flag
    // values.
    EXPECT_EQ(model.meshModels[1]->getDrawFlags(), static_cast<unsigned>(DrawTexture));
    EXPECT_EQ(model.meshModels[2]->getDrawFlags(), static_cast<unsigned>(DrawFaces));

    // A picture's key is its folder plus its file name. A shape's key is the model file's path
    // followed by the object name, and cacheKey maps each shape back to that key.
    const CharacterCaches& caches = characterCaches();
    EXPECT_EQ(caches.textureCache.at(folder("pair/") + "skin.png"), image);
    EXPECT_EQ(caches.shapeCache.at(pair.path + "body"), model.shapes[0]);
    EXPECT_EQ(caches.shapeCache.at(pair.path + "belt"), model.shapes[1]);
    EXPECT_EQ(caches.cacheKey.at(model.shapes[1]), pair.path + "belt");
    EXPECT_EQ(countOf(image), 1);
}

TEST_F(MqoTest, CharactersOfOneFileShareMeshesAndImages) {
    const TexturedPair pair = writeTexturedPair("share/");
    CharacterModel first, second;
    ASSERT_TRUE(first.readMQO(pair.path));
    ASSERT_TRUE(second.readMQO(pair.path));

    EXPECT_EQ(first.shapes, second.shapes);
    EXPECT_EQ(first.textures, second.textures);
    // Each shared object counts one per character that holds it.
    for (const fk_Shape* shape : first.shapes) EXPECT_EQ(countOf(shape), 2);
    EXPECT_EQ(countOf(first.textures[0]), 2);
    EXPECT_NE(first.meshModels[1], second.meshModels[1]);   // models are the character's own
    // There are three counted objects: two shapes and one image.
    EXPECT_EQ(characterCaches().cacheRefCount.size(), 3u);

    // Clearing first lowers every count to 1. The objects must stay alive because second still
    // points at them.
    first.clear();
    expectEmpty(first);
    ASSERT_EQ(second.shapes.size(), 2u);
    for (const fk_Shape* shape : second.shapes) EXPECT_EQ(countOf(shape), 1);
    EXPECT_EQ(countOf(second.textures[0]), 1);
    // Still whole: the image and the meshes answer as before.
    EXPECT_EQ(second.textures[0]->getPixelGreen(0, 0), 200);
    EXPECT_EQ(static_cast<const fk_IndexFaceSet*>(second.shapes[1])->getMesh().triangleCount(), 1);

    second.clear();
    expectCachesEmpty();
    // After the caches are empty, clear on an already cleared character must neither fail nor
    // change the counts.
    second.clear();   // a second clear finds nothing to release
    expectEmpty(second);
}

TEST_F(MqoTest, ReadingAgainAsOnlyUserReadsTheFilesAgain) {
    const TexturedPair pair = writeTexturedPair("again/", {10, 200, 30});
    CharacterModel model, other;
    ASSERT_TRUE(model.readMQO(pair.path));
    // The picture on disk now differs from the cached one. Which green a later read sees shows
    // whether it reread the file.
    writePNG(folder("again/") + "skin.png", 4, 2, solid({90, 90, 90}));

    // Another user holds the image: the read takes it from the cache.
    ASSERT_TRUE(other.readMQO(pair.path));
    EXPECT_EQ(other.textures[0]->getPixelGreen(0, 0), 200);
    // Rereading releases other's previous holdings. model still holds the image, so the cached 200
    // is handed out again.
    ASSERT_TRUE(other.readMQO(pair.path));   // still shared with model
    EXPECT_EQ(other.textures[0]->getPixelGreen(0, 0), 200);
    other.clear();

    // The only user: its clear deletes the image, which is read anew.
    ASSERT_TRUE(model.readMQO(pair.path));
    EXPECT_EQ(model.textures[0]->getPixelGreen(0, 0), 90);
    // The fresh image and shape each have one user again, model.
    EXPECT_EQ(countOf(model.textures[0]), 1);
    EXPECT_EQ(countOf(model.shapes[0]), 1);
}

TEST_F(MqoTest, SameNameAndSameTextureShareWithinAndAcrossFiles) {
    const std::string dir = folder("across/");
    const std::string other = folder("across/other/");
    ASSERT_TRUE(writeBMP(dir + "t.bmp", 2, 2, solid({1, 2, 3})));
    ASSERT_TRUE(writeBMP(other + "t.bmp", 2, 2, solid({4, 5, 6})));
    const std::string text =
        modelText({materialLine("m", "t.bmp")}, triangleObject("twin", "0") + triangleObject("twin", "0"));
    CharacterModel a, b, c;
    ASSERT_TRUE(a.readMQO(writeText(dir + "a.mqo", text)));
    ASSERT_TRUE(b.readMQO(writeText(dir + "b.mqo", text)));
    ASSERT_TRUE(c.readMQO(writeText(other + "c.mqo", text)));

    // Both objects map to the same key, path plus "twin", so the second is given the first's shape
    // and the count reaches 2.
    EXPECT_EQ(a.shapes[0], a.shapes[1]);   // the second object takes the first one's shape
    EXPECT_EQ(countOf(a.shapes[0]), 2);
    // b.mqo gives a different path, so its objects get shapes of their own even with identical
    // text.
    EXPECT_NE(a.shapes[0], b.shapes[0]);       // another file, another key
    EXPECT_EQ(a.textures[0], b.textures[0]);   // one folder, one image
    EXPECT_EQ(countOf(a.textures[0]), 2);
    // The texture key includes the folder, so other/t.bmp is a separate image with its own red 4.
    EXPECT_NE(a.textures[0], c.textures[0]);
    EXPECT_EQ(c.textures[0]->getPixelRed(0, 0), 4);
}

TEST_F(MqoTest, ModelWithoutObjectsHasTheBaseJointAlone) {
    // An empty file too is a model without objects.
    for (const std::string& text : {modelText({materialLine("m")}, ""), std::string()}) {
        CharacterModel model;
        ASSERT_TRUE(model.readMQO(writeText(folder() + "empty.mqo", text))) << text.size();
        // Only the base joint is made, and its mesh model has no shape.
        EXPECT_EQ(model.jointCount, 1);
        EXPECT_TRUE(model.shapes.empty());
        EXPECT_EQ(model.jointModels.size(), 1u);
        EXPECT_EQ(model.meshModels[0]->getShape(), nullptr);
        EXPECT_EQ(model.jointShown, std::vector<bool>{true});
    }
}

TEST_F(MqoTest, ObjectsWithoutAMaterialOfTheFileArePlain) {
    // Index 3 of a file with one (textured) material, and a file without a material block.
    const std::string dir = folder("bad_index/");
    ASSERT_TRUE(writePNG(dir + "skin.png", 2, 2, solid({1, 1, 1})));
    const std::string files[] = {
        writeText(dir + "past.mqo", modelText({materialLine("skin", "skin.png")}, triangleObject("o", "3"))),
        writeText(dir + "none.mqo", modelText({}, triangleObject("o", "0"))),
    };
    for (const std::string& path : files) {
        CharacterModel model;
        ASSERT_TRUE(model.readMQO(path)) << path;
        EXPECT_EQ(model.objectMaterial, std::vector<int>{-1}) << path;
        ASSERT_EQ(model.shapes.size(), 1u);
        EXPECT_EQ(model.shapes[0]->getKind(), fk_ShapeKind::IndexFaceSet) << path;
        // A default fk_Material gives the values a mesh without a usable material is expected to
        // carry.
        const fk_Material standard;
        expectColour(model.meshModels[1]->getMaterial()->getDiffuse(), standard.getDiffuse().getRed(),
                     standard.getDiffuse().getGreen(), standard.getDiffuse().getBlue(), path);
        EXPECT_FLOAT_EQ(model.meshModels[1]->getMaterial()->getShininess(), standard.getShininess());
    }
}

TEST_F(MqoTest, PathWithoutFolderTakesTexturesFromTheWorkingFolder) {
    const std::string dir = folder("here/");
    ASSERT_TRUE(writePNG(dir + "skin.png", 3, 3, solid({7, 8, 9})));
    writeText(dir + "hero.mqo", modelText({materialLine("m", "skin.png")}, triangleObject("o", "0")));
    // The working folder is restored before the read's result is asserted. A failing ASSERT
    // returns at once and would otherwise leave the rest of the program in dir.
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    CharacterModel model;
    const bool read = model.readMQO("hero.mqo");
    ASSERT_EQ(chdir(previous), 0);
    ASSERT_TRUE(read);
    EXPECT_EQ(model.textures[0]->getWidth(), 3);
    // With no folder in the model path, the texture's key is the bare file name.
    EXPECT_EQ(characterCaches().textureCache.count("skin.png"), 1u);
}

// --- texture readers and alpha masks ---

TEST_F(MqoTest, TextureReaderIsChosenByTheName) {
    // Each file is written in the format its name must select; the wrong reader would refuse it.
    enum Format { PNG, JPEG, BMP };
    struct Case {
        const char* name;
        Format format;
    };
    // As these cases show, ".png", ".PNG" and ".Png" select PNG, and so does "skin.png.bmp".
    // ".jpg", ".JPEG" and ".Jpg" select JPEG. "Skin.pNg", ".bmp" and a name with no dot fall to
    // the BMP reader.
    const Case cases[] = {
        {"Skin.PNG", PNG}, {"a.Png", PNG},    {"skin.png.bmp", PNG}, {"photo.jpg", JPEG}, {"photo.JPEG", JPEG},
        {"p.Jpg", JPEG},   {"Skin.pNg", BMP}, {"plain.bmp", BMP},    {"ab", BMP},
    };
    const std::string dir = folder("readers/");
    for (const Case& c : cases) {
        const std::string path = dir + c.name;
        const Rgb colour = {200, 100, 50};
        const bool written = c.format == PNG    ? writePNG(path, 8, 8, solid(colour))
                             : c.format == JPEG ? writeJPEG(path, 8, 8, solid(colour))
                                                : writeBMP(path, 8, 8, solid(colour));
        ASSERT_TRUE(written) << c.name;
        CharacterModel model;
        ASSERT_TRUE(model.readMQO(writeText(dir + "m.mqo", modelText({materialLine("m", c.name)}, "")))) << c.name;
        ASSERT_EQ(model.textures.size(), 1u);
        const fk_Image* image = model.textures[0];
        EXPECT_EQ(image->getWidth(), 8) << c.name;
        // JPEG is lossy even at quality 100, so red and blue are compared within 3.
        EXPECT_NEAR(image->getPixelRed(4, 4), 200, 3) << c.name;
        EXPECT_NEAR(image->getPixelBlue(4, 4), 50, 3) << c.name;
        // With no mask file present, every pixel is fully opaque.
        EXPECT_EQ(image->getPixelAlpha(4, 4), 255) << c.name;
    }
}

TEST_F(MqoTest, BitmapTexturesTakeTheirAlphaFromTheMask) {
    struct Case {
        const char* what;
        const char* name;
        const char* mask;
        int maskWidth, maskHeight;
    };
    // The mask is named by the texture's name with "_a.bmp". As "ab" shows, a name too short to
    // lose its extension keeps it whole before the suffix.
    const Case cases[] = {
        {"smaller mask", "skin.bmp", "skin_a.bmp", 2, 3},
        {"larger mask", "big.bmp", "big_a.bmp", 7, 6},
        {"short name", "ab", "ab_a.bmp", 4, 4},
        {"no mask", "bare.bmp", nullptr, 0, 0},
    };
    const std::string dir = folder("masks/");
    for (const Case& c : cases) {
        ASSERT_TRUE(writeBMP(dir + c.name, 4, 4, solid({255, 255, 255})));
        // The mask's red byte: 10 * x + y, green and blue deliberately different.
        if (c.mask) {
            // The fixture writes BMP rows bottom-up, so (x, y) here is the same top-left-origin
            // pixel the image reports.
            ASSERT_TRUE(writeBMP(dir + c.mask, c.maskWidth, c.maskHeight, [](int x, int y) {
                return Rgb{10 * x + y, 77, 99};
            }));
        }
        CharacterModel model;
        ASSERT_TRUE(model.readMQO(writeText(dir + "m.mqo", modelText({materialLine("m", c.name)}, "")))) << c.what;
        const fk_Image* image = model.textures[0];
        ASSERT_EQ(image->getWidth(), 4) << c.what;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                // Only pixels the mask covers take its red byte. For the 2 x 3 mask, (1, 2) gets
                // alpha 12 and (3, 0) stays 255. The 7 x 6 mask covers every pixel, so (3, 3) gets
                // 33.
                const bool masked = x < c.maskWidth && y < c.maskHeight;
                EXPECT_EQ(image->getPixelAlpha(x, y), masked ? 10 * x + y : 255) << c.what << " " << x << "," << y;
                // The mask sets alpha only; the texture's own colour stays 255.
                EXPECT_EQ(image->getPixelRed(x, y), 255) << c.what;
            }
    }
}

TEST_F(MqoTest, MaskOfAFolderedModelIsReadBesideIt) {
    const std::string dir = folder("chars/");
    ASSERT_TRUE(writeBMP(dir + "skin.bmp", 2, 2, solid({0, 0, 0})));
    ASSERT_TRUE(writeBMP(dir + "skin_a.bmp", 2, 2, solid({33, 0, 0})));
    // This decoy sits in another folder with another red. Reading 33 shows the mask is taken from
    // the texture's own folder.
    ASSERT_TRUE(writeBMP(folder() + "skin_a.bmp", 2, 2, solid({66, 0, 0})));   // not this one
    CharacterModel model;
    ASSERT_TRUE(model.readMQO(writeText(dir + "hero.mqo", modelText({materialLine("m", "skin.bmp")}, ""))));
    EXPECT_EQ(model.textures[0]->getPixelAlpha(1, 1), 33);
}

// --- failures leave the character empty and the caches balanced ---

TEST_F(MqoTest, FailedReadsLeaveNothingBehind) {
    const std::string dir = folder("failures/");
    ASSERT_TRUE(writePNG(dir + "good.png", 2, 2, solid({1, 2, 3})));
    // This is a text file under a PNG name, so the PNG reader must refuse it.
    ASSERT_TRUE(writeText(dir + "broken.png", "not a picture").size());
    ASSERT_TRUE(writeJPEG(dir + "whole.jpg", 16, 16, solid({1, 2, 3})));
    writeText(dir + "empty.jpg", "");
    std::ifstream whole(dir + "whole.jpg", std::ios::binary);
    const std::string jpeg((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
    // Only the first half of a valid JPEG is kept, so decoding starts but cannot finish.
    writeText(dir + "cut.jpg", jpeg.substr(0, jpeg.size() / 2));
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"missing texture", modelText({materialLine("m", "missing.png")}, triangleObject("o", "0"))},
        // The first texture fails, so the second entry of textures is still empty.
        {"first of two textures fails",
         modelText({materialLine("a", "broken.png"), materialLine("b", "good.png")}, triangleObject("o", "1"))},
        {"second of two textures fails",
         modelText({materialLine("a", "good.png"), materialLine("b", "broken.png")}, triangleObject("o", "0"))},
        // A JPEG that does not decode whole is no picture, as a broken PNG is none.
        {"empty JPEG texture", modelText({materialLine("m", "empty.jpg")}, triangleObject("o", "0"))},
        {"JPEG texture cut in half", modelText({materialLine("m", "cut.jpg")}, triangleObject("o", "0"))},
        // The pre-read finds the object, the kit's reader does not: the name runs to the line's end.
        {"object the kit cannot read",
         modelText({materialLine("a", "good.png")},
                   triangleObject("fine", "0") + "Object \"half {\n\tface 1 {\n\t\t3 V(0 1 2) M(0)\n\t}\n}\n")},
        {"plain object the kit cannot read",
         modelText({materialLine("a")}, triangleObject("fine", "0") + "Object \"half {\n\t\t3 V(0 1 2) M(0)\n}\n")},
    };
    // A character holding the good texture and a shape throughout: its counts must not move.
    CharacterModel holder;
    // holder's image and shape are the only cache entries, so each failed read below must undo
    // every entry and count it added.
    ASSERT_TRUE(holder.readMQO(
        writeText(dir + "holder.mqo", modelText({materialLine("a", "good.png")}, triangleObject("fine", "0")))));
    for (const Case& c : cases) {
        CharacterModel model;
        EXPECT_FALSE(model.readMQO(writeText(dir + "case.mqo", c.text))) << c.what;
        expectEmpty(model);
        EXPECT_EQ(countOf(holder.textures[0]), 1) << c.what;
        EXPECT_EQ(countOf(holder.shapes[0]), 1) << c.what;
        // The two entries are holder's image and holder's shape.
        EXPECT_EQ(characterCaches().cacheRefCount.size(), 2u) << c.what;
        EXPECT_EQ(characterCaches().textureCache.size(), 1u) << c.what;
        EXPECT_EQ(characterCaches().shapeCache.size(), 1u) << c.what;
    }

    // Both a file that does not exist and a folder given as the model path are refused, and the
    // character stays empty.
    for (const std::string& path : {dir + "no_such_file.mqo", dir}) {
        CharacterModel missing;
        EXPECT_FALSE(missing.readMQO(path)) << path;
        expectEmpty(missing);
    }
}

TEST_F(MqoTest, FailedReadEmptiesALoadedCharacter) {
    const TexturedPair pair = writeTexturedPair("reload/");
    CharacterModel model;
    ASSERT_TRUE(model.readMQO(pair.path));
    // A failed read does not keep the earlier successful load; the character is emptied.
    EXPECT_FALSE(model.readMQO(folder("reload/") + "missing.mqo"));
    expectEmpty(model);
}

}   // namespace
