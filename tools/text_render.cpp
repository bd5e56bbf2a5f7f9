/*
 * Renders UTF-8 text through FreeType, keeping one library handle for the object's life and one
 * face that each successful open replaces. measure and draw both set the pixel size on the face
 * and walk the decoded code points, moving a pen by each glyph's advance. drawOutlined builds on
 * draw, and drawCentred combines measure with drawOutlined. open must succeed before anything
 * draws, since every other call does nothing without a face.
 */
#include "tools/text_render.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <vector>

namespace {

// Takes the payload bits of the lead byte and six bits from each following byte: C3 A9 gives (0x03
// << 6) | 0x29 = 0xE9. Bytes below 0xC0 are taken as single code points, and a sequence cut short
// at the end stops decoding.
std::vector<uint32_t> decodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        uint32_t cp = c;
        size_t extra = 0;
        if (c >= 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else if (c >= 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if (c >= 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        }
        if (i + extra >= text.size()) break;
        for (size_t k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

}   // namespace

TextRenderer::~TextRenderer() {
    // The face is released before the library it was created from.
    if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
    if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

bool TextRenderer::open(const std::string& fontPath) {
    FT_Library lib = nullptr;
    // The library is created once and reused by later opens.
    if (!library_) {
        if (FT_Init_FreeType(&lib) != 0) return false;
        library_ = lib;
    }
    FT_Face face = nullptr;
    // On failure the previously open face stays in use.
    if (FT_New_Face(static_cast<FT_Library>(library_), fontPath.c_str(), 0, &face) != 0) return false;
    if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
    face_ = face;
    return true;
}

double TextRenderer::measure(const std::string& text, int pixelSize) {
    if (!face_) return 0.0;
    FT_Face face = static_cast<FT_Face>(face_);
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    double width = 0.0;
    for (uint32_t cp : decodeUtf8(text)) {
        if (FT_Load_Char(face, cp, FT_LOAD_DEFAULT) != 0) continue;
        // Advances are 26.6 fixed point, so 640 means 10 pixels; glyphs that fail to load add no
        // width.
        width += face->glyph->advance.x / 64.0;
    }
    return width;
}

void TextRenderer::draw(Picture& picture, const std::string& text, int pixelSize, double x, double baseline,
                        Rgba colour) {
    if (!face_) return;
    FT_Face face = static_cast<FT_Face>(face_);
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    double pen = x;
    for (uint32_t cp : decodeUtf8(text)) {
        if (FT_Load_Char(face, cp, FT_LOAD_RENDER) != 0) continue;
        FT_GlyphSlot g = face->glyph;
        // bitmap_left and bitmap_top place the glyph's bitmap relative to the pen and baseline;
        // top is subtracted because rows run downward.
        int left = static_cast<int>(std::lround(pen)) + g->bitmap_left;
        int top = static_cast<int>(std::lround(baseline)) - g->bitmap_top;
        for (unsigned row = 0; row < g->bitmap.rows; ++row)
            for (unsigned col = 0; col < g->bitmap.width; ++col) {
                // pitch is the byte length of a bitmap row; the 8-bit coverage becomes the blend
                // weight.
                unsigned char v = g->bitmap.buffer[row * static_cast<unsigned>(g->bitmap.pitch) + col];
                if (v) picture.blend(left + static_cast<int>(col), top + static_cast<int>(row), colour, v / 255.0);
            }
        // The pen stays fractional, so rounding is applied per glyph and does not accumulate.
        pen += g->advance.x / 64.0;
    }
}

void TextRenderer::drawOutlined(Picture& picture, const std::string& text, int pixelSize, double x, double baseline,
                                Rgba colour, Rgba outline, int outlineWidth) {
    if (outlineWidth > 0) {
        // The outline: the text stamped at every offset within a disc of the outline's width,
        // onto a layer first so overlapping stamps do not darken each other.
        Picture layer(picture.width(), picture.height());
        // Stamped at full alpha so the layer records coverage alone; the outline's own colour is
        // applied once afterwards.
        Rgba solid = outline;
        solid.a = 255;
        // Offsets inside a disc of radius outlineWidth: width 1 gives five stamps, the centre and
        // its four neighbours.
        for (int dy = -outlineWidth; dy <= outlineWidth; ++dy)
            for (int dx = -outlineWidth; dx <= outlineWidth; ++dx)
                if (dx * dx + dy * dy <= outlineWidth * outlineWidth)
                    draw(layer, text, pixelSize, x + dx, baseline + dy, solid);
        for (int py = 0; py < layer.height(); ++py)
            for (int px = 0; px < layer.width(); ++px) {
                Rgba c = layer.get(px, py);
                // Each layer pixel's alpha weights a single blend of the outline colour.
                if (c.a) picture.blend(px, py, outline, c.a / 255.0);
            }
    }
    // The fill is drawn last so it sits on top of the outline.
    draw(picture, text, pixelSize, x, baseline, colour);
}

void TextRenderer::drawCentred(Picture& picture, const std::string& text, int pixelSize, double cx, double cy,
                               Rgba colour, Rgba outline, int outlineWidth) {
    double w = measure(text, pixelSize);
    // Cap height of DejaVu Sans is about 0.73 of the pixel size.
    double baseline = cy + pixelSize * 0.73 * 0.5;
    drawOutlined(picture, text, pixelSize, cx - w * 0.5, baseline, colour, outline, outlineWidth);
}
