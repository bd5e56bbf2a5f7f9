#pragma once

#include <string>

#include "tools/picture.h"

// Draws text into pictures with FreeType from one TrueType font file. Text is UTF-8.
class TextRenderer {
public:
    TextRenderer() = default;
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Opens the font; false when the file cannot be read as a font.
    bool open(const std::string& fontPath);
    bool isOpen() const { return face_ != nullptr; }

    // Advance width of the text in pixels at the pixel size.
    double measure(const std::string& text, int pixelSize);
    // Draws the text with its baseline at y and its left end at x.
    void draw(Picture& picture, const std::string& text, int pixelSize, double x, double baseline, Rgba colour);
    // Draws the text with an outline of the given width around every glyph, outline first.
    void drawOutlined(Picture& picture, const std::string& text, int pixelSize, double x, double baseline, Rgba colour,
                      Rgba outline, int outlineWidth);
    // Centres the text horizontally on cx with its cap height centred on cy.
    void drawCentred(Picture& picture, const std::string& text, int pixelSize, double cx, double cy, Rgba colour,
                     Rgba outline, int outlineWidth);

private:
    void* library_ = nullptr;   // FT_Library
    void* face_ = nullptr;      // FT_Face
};
