#pragma once

#include "kit/math/color.h"

// Surface material. Every colour setter refuses (keeps the old colour) when a component lies
// outside -0.0001..1.0001; setShininess refuses outside -0.0001..128.0001.
class fk_Material {
public:
    // Alpha 1, ambient 0.3 grey, diffuse 0, emission 0, specular 0.2 grey, shininess 17.
    fk_Material();

    void init();
    bool setAlpha(double a);
    bool setAmbient(double r, double g, double b);
    bool setDiffuse(double r, double g, double b);
    bool setEmission(double r, double g, double b);
    bool setSpecular(double r, double g, double b);
    bool setAmbientDiffuse(double r, double g, double b);
    bool setAmbient(const fk_Color& c) { return setAmbient(c.getRed(), c.getGreen(), c.getBlue()); }
    bool setDiffuse(const fk_Color& c) { return setDiffuse(c.getRed(), c.getGreen(), c.getBlue()); }
    bool setEmission(const fk_Color& c) { return setEmission(c.getRed(), c.getGreen(), c.getBlue()); }
    bool setSpecular(const fk_Color& c) { return setSpecular(c.getRed(), c.getGreen(), c.getBlue()); }
    bool setShininess(double s);

    float getAlpha() const { return alpha_; }
    const fk_Color& getAmbient() const { return ambient_; }
    const fk_Color& getDiffuse() const { return diffuse_; }
    const fk_Color& getEmission() const { return emission_; }
    const fk_Color& getSpecular() const { return specular_; }
    float getShininess() const { return shininess_; }

private:
    float alpha_;
    fk_Color ambient_, diffuse_, emission_, specular_;
    float shininess_;
};

// The predefined palette: forty materials, all alpha 1, emission 0, shininess 17: 1 to 33 a
// spread of hues, 34 to 40 greys from white to black (the table is in material.cpp).
// fk_SetupMaterialPalette (re)writes them; calling it again writes the same values.
void fk_SetupMaterialPalette();

extern fk_Material paletteMaterial1, paletteMaterial2, paletteMaterial3, paletteMaterial4, paletteMaterial5,
    paletteMaterial6, paletteMaterial7, paletteMaterial8, paletteMaterial9, paletteMaterial10, paletteMaterial11,
    paletteMaterial12, paletteMaterial13, paletteMaterial14, paletteMaterial15, paletteMaterial16, paletteMaterial17,
    paletteMaterial18, paletteMaterial19, paletteMaterial20, paletteMaterial21, paletteMaterial22, paletteMaterial23,
    paletteMaterial24, paletteMaterial25, paletteMaterial26, paletteMaterial27, paletteMaterial28, paletteMaterial29,
    paletteMaterial30, paletteMaterial31, paletteMaterial32, paletteMaterial33, paletteMaterial34, paletteMaterial35,
    paletteMaterial36, paletteMaterial37, paletteMaterial38, paletteMaterial39, paletteMaterial40;
