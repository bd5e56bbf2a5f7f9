/*
 * Checks fk_Material's defaults and the range checks on its setters, the forty shared palette
 * materials that fk_SetupMaterialPalette fills, and how fk_Model keeps its own material and picks
 * draw flags from the shape it is given. Colours are compared exactly, so each expected value is
 * written as a float literal or as float() of the double that was passed in. The palette entries
 * are global objects shared by every test, so each palette test calls fk_SetupMaterialPalette
 * first. Tests that change a palette entry call it again at the end, so later tests see the set-up
 * values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "kit/scene/light.h"
#include "kit/scene/material.h"
#include "kit/scene/model.h"
#include "kit/shape/block.h"
#include "kit/shape/ifs_texture.h"
#include "kit/shape/prism.h"
#include "kit/shape/rect_texture.h"

namespace {

// Expected channel values, held as floats so they compare directly with what fk_Color's getters
// return.
struct Rgb {
    float r, g, b;
};

::testing::AssertionResult colourIs(const fk_Color& c, Rgb expected) {
    // Exact equality with no tolerance: the test passes only when each getter returns the same
    // float as expected.
    if (c.getRed() == expected.r && c.getGreen() == expected.g && c.getBlue() == expected.b)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << c.getRed() << ", " << c.getGreen() << ", " << c.getBlue()
                                         << ") is not (" << expected.r << ", " << expected.g << ", " << expected.b
                                         << ")";
}

// The palette entries are numbered from 1, so entry n is palette[n - 1]. The array holds
// addresses, so reads see whatever fk_SetupMaterialPalette or a test last wrote to the globals.
fk_Material* const palette[40] = {
    &paletteMaterial1,  &paletteMaterial2,  &paletteMaterial3,  &paletteMaterial4,  &paletteMaterial5,
    &paletteMaterial6,  &paletteMaterial7,  &paletteMaterial8,  &paletteMaterial9,  &paletteMaterial10,
    &paletteMaterial11, &paletteMaterial12, &paletteMaterial13, &paletteMaterial14, &paletteMaterial15,
    &paletteMaterial16, &paletteMaterial17, &paletteMaterial18, &paletteMaterial19, &paletteMaterial20,
    &paletteMaterial21, &paletteMaterial22, &paletteMaterial23, &paletteMaterial24, &paletteMaterial25,
    &paletteMaterial26, &paletteMaterial27, &paletteMaterial28, &paletteMaterial29, &paletteMaterial30,
    &paletteMaterial31, &paletteMaterial32, &paletteMaterial33, &paletteMaterial34, &paletteMaterial35,
    &paletteMaterial36, &paletteMaterial37, &paletteMaterial38, &paletteMaterial39, &paletteMaterial40,
};

}   // namespace

// A fresh material is opaque, with grey ambient and specular, black diffuse and emission, and
// shininess 17. The palette test further down expects all forty entries to share this alpha,
// emission and shininess.
TEST(KitMaterial, Defaults) {
    const fk_Material m;
    EXPECT_EQ(m.getAlpha(), 1.0f);
    EXPECT_TRUE(colourIs(m.getAmbient(), {0.3f, 0.3f, 0.3f}));
    EXPECT_TRUE(colourIs(m.getDiffuse(), {0, 0, 0}));
    EXPECT_TRUE(colourIs(m.getEmission(), {0, 0, 0}));
    EXPECT_TRUE(colourIs(m.getSpecular(), {0.2f, 0.2f, 0.2f}));
    EXPECT_EQ(m.getShininess(), 17.0f);
}

TEST(KitMaterial, SettersRefuseOutOfRangeValuesAndKeepTheOldOnes) {
    using Getter = std::function<const fk_Color&(const fk_Material&)>;
    using Setter = std::function<bool(fk_Material&, double, double, double)>;
    // Wraps each colour setter and its getter, so that one loop runs the same value table through
    // all four channels.
    struct Channel {
        const char* name;
        Setter set;
        Getter get;
    };
    const Channel channels[] = {
        {"ambient", [](fk_Material& m, double r, double g, double b) { return m.setAmbient(r, g, b); },
         [](const fk_Material& m) -> const fk_Color& { return m.getAmbient(); }},
        {"diffuse", [](fk_Material& m, double r, double g, double b) { return m.setDiffuse(r, g, b); },
         [](const fk_Material& m) -> const fk_Color& { return m.getDiffuse(); }},
        {"emission", [](fk_Material& m, double r, double g, double b) { return m.setEmission(r, g, b); },
         [](const fk_Material& m) -> const fk_Color& { return m.getEmission(); }},
        {"specular", [](fk_Material& m, double r, double g, double b) { return m.setSpecular(r, g, b); },
         [](const fk_Material& m) -> const fk_Color& { return m.getSpecular(); }},
    };
    struct Value {
        double r, g, b;
        bool taken;
    };
    // The table gives the slack around [0, 1]: values 1e-4 outside the range are accepted, while
    // 1.1e-4 outside is refused, as is 7. One bad channel refuses the whole colour.
    const Value values[] = {
        {0.5, 0.25, 0.75, true},    {-0.0001, 1.0001, 0.0, true}, {-0.00011, 0.5, 0.5, false},
        {0.5, 1.00011, 0.5, false}, {0.5, 0.5, 7.0, false},
    };
    for (const Channel& ch : channels) {
        for (const Value& v : values) {
            SCOPED_TRACE(testing::Message() << ch.name << " " << v.r << " " << v.g << " " << v.b);
            fk_Material m;
            // Starts from a known accepted colour, so a refusal can be seen to leave exactly (0.1,
            // 0.2, 0.3).
            ASSERT_TRUE(ch.set(m, 0.1, 0.2, 0.3));
            EXPECT_EQ(ch.set(m, v.r, v.g, v.b), v.taken);
            // An accepted value is expected back as the float of what was passed, for example
            // float(-0.0001), so values inside the slack are stored as given, not clamped to 0 or
            // 1.
            const Rgb expected = v.taken ? Rgb{float(v.r), float(v.g), float(v.b)} : Rgb{0.1f, 0.2f, 0.3f};
            EXPECT_TRUE(colourIs(ch.get(m), expected));
        }
    }

    fk_Material m;
    EXPECT_TRUE(m.setAmbientDiffuse(1, 1, 1));
    EXPECT_TRUE(colourIs(m.getAmbient(), {1, 1, 1}));
    EXPECT_TRUE(colourIs(m.getDiffuse(), {1, 1, 1}));
    // One bad channel (1.5) refuses the whole call, and ambient and diffuse both keep their
    // earlier (1, 1, 1).
    EXPECT_FALSE(m.setAmbientDiffuse(0.5, 0.5, 1.5));
    EXPECT_TRUE(colourIs(m.getAmbient(), {1, 1, 1}));
    EXPECT_TRUE(colourIs(m.getDiffuse(), {1, 1, 1}));

    struct Shine {
        double value;
        bool taken;
    };
    // Shininess works the same way over [0, 128] with 1e-4 of slack, and NaN is refused. Each case
    // uses a fresh material, so a refusal must leave the default 17.
    for (const Shine s : {Shine{0, true}, Shine{-0.0001, true}, Shine{128.0001, true}, Shine{64, true},
                          Shine{-0.00011, false}, Shine{128.00011, false}, Shine{std::nan(""), false}}) {
        fk_Material shiny;
        EXPECT_EQ(shiny.setShininess(s.value), s.taken);
        EXPECT_EQ(shiny.getShininess(), s.taken ? float(s.value) : 17.0f);
    }
    // This reuses m from above, and 1.1 is refused outright even though alpha 1 is its default.
    EXPECT_FALSE(m.setAlpha(1.1));
    EXPECT_TRUE(m.setAlpha(0.5));
    EXPECT_EQ(m.getAlpha(), 0.5f);
}

TEST(KitPalette, TheMaterialsTheGameUsesHaveTheirValues) {
    fk_SetupMaterialPalette();
    struct Case {
        int number;
        Rgb ambient, diffuse, specular;
    };
    // These are the ambient and specular greys that most of the checked entries share.
    const Rgb grey3{0.3f, 0.3f, 0.3f}, grey2{0.2f, 0.2f, 0.2f}, grey1{0.1f, 0.1f, 0.1f};
    const Case cases[] = {
        {14, grey3, {0.7f, 0, 0}, grey2},       {16, {0.2f, 0, 0}, {0.4f, 0, 0}, grey2},
        {20, grey3, {0.8f, 0.6f, 0}, grey2},    {23, grey3, {0, 0.5f, 0}, grey2},
        {27, grey3, {0, 0, 0.7f}, grey2},       {31, {0.3f, 0.1f, 0.3f}, {0.3f, 0, 0.3f}, grey2},
        {33, grey3, {0.7f, 0, 0.7f}, grey2},    {36, grey3, {0.8f, 0.8f, 0.8f}, grey1},
        {37, grey3, {0.6f, 0.6f, 0.6f}, grey1}, {40, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        // Each case gives the entry's 1-based number, which also serves as the trace label.
        const fk_Material& m = *palette[c.number - 1];
        EXPECT_TRUE(colourIs(m.getAmbient(), c.ambient));
        EXPECT_TRUE(colourIs(m.getDiffuse(), c.diffuse));
        EXPECT_TRUE(colourIs(m.getSpecular(), c.specular));
    }
}

// Every entry must have the defaults' alpha, emission and shininess, and no two entries may have
// the same diffuse. The inner loop over j < i compares each pair once, 40 * 39 / 2 = 780
// comparisons in all.
TEST(KitPalette, AllFortyShareAlphaEmissionShininessAndDiffer) {
    fk_SetupMaterialPalette();
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(i + 1);
        const fk_Material& m = *palette[i];
        EXPECT_EQ(m.getAlpha(), 1.0f);
        EXPECT_TRUE(colourIs(m.getEmission(), {0, 0, 0}));
        EXPECT_EQ(m.getShininess(), 17.0f);
        for (int j = 0; j < i; ++j) {
            const fk_Color &a = m.getDiffuse(), &b = palette[j]->getDiffuse();
            EXPECT_FALSE(a.getRed() == b.getRed() && a.getGreen() == b.getGreen() && a.getBlue() == b.getBlue())
                << "same diffuse as " << j + 1;
        }
    }
}

// A second setup must restore every field, not just the first one it wrote. Here it brings back
// diffuse, shininess and alpha that were written straight into the globals.
TEST(KitPalette, SettingUpAgainRewritesTheSameValues) {
    fk_SetupMaterialPalette();
    paletteMaterial14.setDiffuse(0, 1, 0);
    paletteMaterial40.setShininess(100);
    paletteMaterial36.setAlpha(0.5);
    fk_SetupMaterialPalette();
    EXPECT_TRUE(colourIs(paletteMaterial14.getDiffuse(), {0.7f, 0, 0}));
    EXPECT_EQ(paletteMaterial40.getShininess(), 17.0f);
    EXPECT_EQ(paletteMaterial36.getAlpha(), 1.0f);
}

TEST(KitModelAppearance, SetMaterialCopiesIntoTheModel) {
    fk_SetupMaterialPalette();
    fk_Model m;
    EXPECT_TRUE(colourIs(m.getMaterial()->getAmbient(), {0.3f, 0.3f, 0.3f}));
    // The model gets its own copy. A later change to paletteMaterial36 must not reach it, and a
    // change through getMaterial() must not reach the palette.
    m.setMaterial(paletteMaterial36);
    paletteMaterial36.setDiffuse(0, 0, 1);
    EXPECT_TRUE(colourIs(m.getMaterial()->getDiffuse(), {0.8f, 0.8f, 0.8f}));
    m.getMaterial()->setAmbientDiffuse(1, 1, 1);   // the model's own copy, as the light does
    EXPECT_TRUE(colourIs(m.getMaterial()->getDiffuse(), {1, 1, 1}));
    EXPECT_TRUE(colourIs(paletteMaterial36.getDiffuse(), {0, 0, 1}));
    // Restores paletteMaterial36, whose diffuse this test changed, so later tests see the set-up
    // values.
    fk_SetupMaterialPalette();
}

TEST(KitModelAppearance, DrawFlagsFollowTheShapeKind) {
    fk_Block box, otherBox;
    fk_Prism prism;
    fk_IndexFaceSet mesh;
    fk_IFSTexture texturedMesh;
    fk_RectTexture panel;
    fk_Light light;
    struct Step {
        const char* what;
        std::function<void(fk_Model&)> act;
        unsigned int flags;
    };
    // The steps run in order on one model, so each expected value depends on the steps before it.
    // A shape of a new kind resets the flags to that kind's default. A shape of the same kind
    // keeps overridden flags. A null shape keeps the flags but forgets the kind, so the next shape
    // resets them even when it is the kind used before.
    const Step steps[] = {
        {"box", [&](fk_Model& m) { m.setShape(&box); }, DrawFaces},
        {"flags overridden", [&](fk_Model& m) { m.setDrawFlags(DrawPoints | DrawLines | DrawFaces); }, 7},
        {"another box keeps them", [&](fk_Model& m) { m.setShape(&otherBox); }, 7},
        {"a prism is another kind", [&](fk_Model& m) { m.setShape(&prism); }, DrawFaces},
        {"textured mesh", [&](fk_Model& m) { m.setShape(&texturedMesh); }, DrawTexture},
        {"hidden", [&](fk_Model& m) { m.setDrawFlags(0); }, 0},
        {"no shape keeps them", [&](fk_Model& m) { m.setShape(nullptr); }, 0},
        {"the same kind after none resets", [&](fk_Model& m) { m.setShape(&texturedMesh); }, DrawTexture},
        {"plain mesh", [&](fk_Model& m) { m.setShape(&mesh); }, DrawFaces},
        {"panel", [&](fk_Model& m) { m.setShape(&panel); }, DrawTexture},
        {"light", [&](fk_Model& m) { m.setShape(&light); }, 0},
    };
    fk_Model m;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act(m);
        EXPECT_EQ(m.getDrawFlags(), s.flags);
    }
    // After the light step the shape is still stored, even though its draw flags are 0.
    EXPECT_EQ(m.getShape(), &light);
    // Building a model with a shape sets the same flags that setShape would for that kind.
    const fk_Model built(&panel);
    EXPECT_EQ(built.getDrawFlags(), static_cast<unsigned int>(DrawTexture));
    EXPECT_EQ(built.getShape(), &panel);
}
