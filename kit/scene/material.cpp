/*
 * Implements material setters that validate before storing, and fills forty global palette
 * materials from a constant table. Each colour is an fk_Color whose own init does the range check,
 * while alpha and shininess are plain floats checked here. fk_SetupMaterialPalette walks the
 * table, resets each listed material with init, then applies that row's ambient, diffuse and
 * specular triples through the ordinary setters.
 */
#include "kit/scene/material.h"

namespace {

// Same -0.0001..1.0001 slack as fk_Color's check, so setAmbientDiffuse's pre-check accepts exactly
// what the colour inits would; NaN fails both comparisons and is refused.
bool colourInRange(double c) { return c >= -0.0001 && c <= 1.0001; }
bool coloursInRange(double r, double g, double b) { return colourInRange(r) && colourInRange(g) && colourInRange(b); }

}   // namespace

// Delegates to init so a new material and a reset one start from identical values.
fk_Material::fk_Material() { init(); }

// Every constant here is in range, so the unchecked init calls always succeed; each colour's own
// alpha becomes 1 through init's default.
void fk_Material::init() {
    alpha_ = 1.0f;
    ambient_.init(0.3, 0.3, 0.3);
    diffuse_.init(0.0, 0.0, 0.0);
    emission_.init(0.0, 0.0, 0.0);
    specular_.init(0.2, 0.2, 0.2);
    shininess_ = 17.0f;
}

// A value just past an end, such as 1.00005, is stored as given, not clamped to 1; this alpha is
// the material's, separate from the alpha inside each colour.
bool fk_Material::setAlpha(double a) {
    if (!colourInRange(a)) return false;
    alpha_ = static_cast<float>(a);
    return true;
}

// Each setter passes three components, so init's default alpha 1 replaces the colour's alpha, and
// the fk_Color overloads drop the given colour's alpha too; a refused call returns false and
// leaves the colour unchanged.
bool fk_Material::setAmbient(double r, double g, double b) { return ambient_.init(r, g, b); }
bool fk_Material::setDiffuse(double r, double g, double b) { return diffuse_.init(r, g, b); }
bool fk_Material::setEmission(double r, double g, double b) { return emission_.init(r, g, b); }
bool fk_Material::setSpecular(double r, double g, double b) { return specular_.init(r, g, b); }

bool fk_Material::setAmbientDiffuse(double r, double g, double b) {
    // One check covers both writes, so both colours change or neither does, and the two inits
    // below cannot refuse.
    if (!coloursInRange(r, g, b)) return false;
    ambient_.init(r, g, b);
    diffuse_.init(r, g, b);
    return true;
}

bool fk_Material::setShininess(double s) {
    // Values within the slack outside 0..128, such as 128.00005, are stored unclamped.
    if (!(s >= -0.0001 && s <= 128.0001)) return false;   // NaN refused too
    shininess_ = static_cast<float>(s);
    return true;
}

// --- the palette ---

fk_Material paletteMaterial1, paletteMaterial2, paletteMaterial3, paletteMaterial4, paletteMaterial5, paletteMaterial6,
    paletteMaterial7, paletteMaterial8, paletteMaterial9, paletteMaterial10, paletteMaterial11, paletteMaterial12,
    paletteMaterial13, paletteMaterial14, paletteMaterial15, paletteMaterial16, paletteMaterial17, paletteMaterial18,
    paletteMaterial19, paletteMaterial20, paletteMaterial21, paletteMaterial22, paletteMaterial23, paletteMaterial24,
    paletteMaterial25, paletteMaterial26, paletteMaterial27, paletteMaterial28, paletteMaterial29, paletteMaterial30,
    paletteMaterial31, paletteMaterial32, paletteMaterial33, paletteMaterial34, paletteMaterial35, paletteMaterial36,
    paletteMaterial37, paletteMaterial38, paletteMaterial39, paletteMaterial40;

namespace {

// One row of the palette: which global material to fill and its three colour triples; alpha,
// emission and shininess are left to init.
struct PaletteEntry {
    // Non-owning pointer to one of the forty globals above.
    fk_Material* material;
    // Floats widen exactly to double for the setters and narrow back to the same float, so each
    // stored component equals the table entry.
    float ambient[3];
    float diffuse[3];
    float specular[3];
};

// The forty materials: 1 to 33 a spread of hues, 34 to 40 greys from white to black. Hues have
// ambient 0.3 grey and specular 0.2 grey, except the dark ones (3, 8, 16, 18, 24, 28, 31), whose
// ambient is tinted; greys have specular 0.1 grey, and black has no ambient or specular at all.
// Every entry has alpha 1, emission 0 and shininess 17.
const PaletteEntry palette[40] = {
    {&paletteMaterial1, {0.3f, 0.3f, 0.3f}, {1.0f, 1.0f, 0.7f}, {0.2f, 0.2f, 0.2f}},         // pale yellow
    {&paletteMaterial2, {0.3f, 0.3f, 0.3f}, {0.8f, 0.8f, 0.0f}, {0.2f, 0.2f, 0.2f}},         // yellow
    {&paletteMaterial3, {0.2f, 0.2f, 0.0f}, {0.4f, 0.4f, 0.0f}, {0.2f, 0.2f, 0.2f}},         // dark yellow
    {&paletteMaterial4, {0.3f, 0.3f, 0.3f}, {0.5f, 0.5f, 0.2f}, {0.2f, 0.2f, 0.2f}},         // olive
    {&paletteMaterial5, {0.3f, 0.3f, 0.3f}, {0.6f, 1.0f, 0.6f}, {0.2f, 0.2f, 0.2f}},         // pale green
    {&paletteMaterial6, {0.3f, 0.3f, 0.3f}, {0.5f, 0.8f, 0.0f}, {0.2f, 0.2f, 0.2f}},         // yellow green
    {&paletteMaterial7, {0.3f, 0.3f, 0.3f}, {0.0f, 0.7f, 0.7f}, {0.2f, 0.2f, 0.2f}},         // cyan
    {&paletteMaterial8, {0.0f, 0.2f, 0.2f}, {0.0f, 0.4f, 0.4f}, {0.2f, 0.2f, 0.2f}},         // dark cyan
    {&paletteMaterial9, {0.3f, 0.3f, 0.3f}, {0.6f, 1.0f, 1.0f}, {0.2f, 0.2f, 0.2f}},         // pale cyan
    {&paletteMaterial10, {0.3f, 0.3f, 0.3f}, {0.4f, 0.7f, 1.0f}, {0.2f, 0.2f, 0.2f}},        // sky blue
    {&paletteMaterial11, {0.3f, 0.3f, 0.3f}, {1.0f, 0.6f, 0.7f}, {0.2f, 0.2f, 0.2f}},        // pink
    {&paletteMaterial12, {0.3f, 0.3f, 0.3f}, {1.0f, 0.4f, 0.4f}, {0.2f, 0.2f, 0.2f}},        // light red
    {&paletteMaterial13, {0.3f, 0.3f, 0.3f}, {0.8f, 0.0f, 0.2f}, {0.2f, 0.2f, 0.2f}},        // crimson
    {&paletteMaterial14, {0.3f, 0.3f, 0.3f}, {0.7f, 0.0f, 0.0f}, {0.2f, 0.2f, 0.2f}},        // red
    {&paletteMaterial15, {0.3f, 0.3f, 0.3f}, {0.9f, 0.3f, 0.0f}, {0.2f, 0.2f, 0.2f}},        // vermilion
    {&paletteMaterial16, {0.2f, 0.0f, 0.0f}, {0.4f, 0.0f, 0.0f}, {0.2f, 0.2f, 0.2f}},        // dark red
    {&paletteMaterial17, {0.3f, 0.3f, 0.3f}, {0.5f, 0.3f, 0.1f}, {0.2f, 0.2f, 0.2f}},        // brown
    {&paletteMaterial18, {0.15f, 0.08f, 0.03f}, {0.3f, 0.15f, 0.05f}, {0.2f, 0.2f, 0.2f}},   // dark brown
    {&paletteMaterial19, {0.3f, 0.3f, 0.3f}, {1.0f, 0.7f, 0.4f}, {0.2f, 0.2f, 0.2f}},        // light orange
    {&paletteMaterial20, {0.3f, 0.3f, 0.3f}, {0.8f, 0.6f, 0.0f}, {0.2f, 0.2f, 0.2f}},        // orange
    {&paletteMaterial21, {0.3f, 0.3f, 0.3f}, {0.9f, 0.7f, 0.2f}, {0.2f, 0.2f, 0.2f}},        // gold
    {&paletteMaterial22, {0.3f, 0.3f, 0.3f}, {0.4f, 0.8f, 0.4f}, {0.2f, 0.2f, 0.2f}},        // light green
    {&paletteMaterial23, {0.3f, 0.3f, 0.3f}, {0.0f, 0.5f, 0.0f}, {0.2f, 0.2f, 0.2f}},        // green
    {&paletteMaterial24, {0.0f, 0.15f, 0.0f}, {0.0f, 0.3f, 0.0f}, {0.2f, 0.2f, 0.2f}},       // dark green
    {&paletteMaterial25, {0.3f, 0.3f, 0.3f}, {0.0f, 0.6f, 0.3f}, {0.2f, 0.2f, 0.2f}},        // emerald
    {&paletteMaterial26, {0.3f, 0.3f, 0.3f}, {0.5f, 0.5f, 1.0f}, {0.2f, 0.2f, 0.2f}},        // light blue
    {&paletteMaterial27, {0.3f, 0.3f, 0.3f}, {0.0f, 0.0f, 0.7f}, {0.2f, 0.2f, 0.2f}},        // blue
    {&paletteMaterial28, {0.0f, 0.0f, 0.2f}, {0.0f, 0.0f, 0.4f}, {0.2f, 0.2f, 0.2f}},        // dark blue
    {&paletteMaterial29, {0.3f, 0.3f, 0.3f}, {0.1f, 0.1f, 0.5f}, {0.2f, 0.2f, 0.2f}},        // navy
    {&paletteMaterial30, {0.3f, 0.3f, 0.3f}, {0.5f, 0.3f, 0.9f}, {0.2f, 0.2f, 0.2f}},        // violet
    {&paletteMaterial31, {0.3f, 0.1f, 0.3f}, {0.3f, 0.0f, 0.3f}, {0.2f, 0.2f, 0.2f}},        // dark purple
    {&paletteMaterial32, {0.3f, 0.3f, 0.3f}, {0.8f, 0.6f, 1.0f}, {0.2f, 0.2f, 0.2f}},        // lavender
    {&paletteMaterial33, {0.3f, 0.3f, 0.3f}, {0.7f, 0.0f, 0.7f}, {0.2f, 0.2f, 0.2f}},        // purple
    {&paletteMaterial34, {0.3f, 0.3f, 0.3f}, {1.0f, 1.0f, 1.0f}, {0.1f, 0.1f, 0.1f}},        // white
    {&paletteMaterial35, {0.3f, 0.3f, 0.3f}, {0.9f, 0.9f, 0.9f}, {0.1f, 0.1f, 0.1f}},        // off-white
    {&paletteMaterial36, {0.3f, 0.3f, 0.3f}, {0.8f, 0.8f, 0.8f}, {0.1f, 0.1f, 0.1f}},        // light grey
    {&paletteMaterial37, {0.3f, 0.3f, 0.3f}, {0.6f, 0.6f, 0.6f}, {0.1f, 0.1f, 0.1f}},        // grey
    {&paletteMaterial38, {0.3f, 0.3f, 0.3f}, {0.4f, 0.4f, 0.4f}, {0.1f, 0.1f, 0.1f}},        // dark grey
    {&paletteMaterial39, {0.3f, 0.3f, 0.3f}, {0.2f, 0.2f, 0.2f}, {0.1f, 0.1f, 0.1f}},        // charcoal
    {&paletteMaterial40, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},        // black
};

}   // namespace

// Until this runs, each palette material holds the constructor's defaults, not its palette
// colours.
void fk_SetupMaterialPalette() {
    // Each row touches only its own material, so the walk order has no effect on the result.
    for (const PaletteEntry& entry : palette) {
        fk_Material& m = *entry.material;
        // Resetting first restores fields the table does not carry, so an edit made to a palette
        // material since, such as a new shininess, is undone.
        m.init();
        // Every table value lies in 0..1, so each of these setters accepts and their ignored
        // results are always true.
        m.setAmbient(entry.ambient[0], entry.ambient[1], entry.ambient[2]);
        m.setDiffuse(entry.diffuse[0], entry.diffuse[1], entry.diffuse[2]);
        m.setSpecular(entry.specular[0], entry.specular[1], entry.specular[2]);
    }
}
