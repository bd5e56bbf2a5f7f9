#pragma once

#include <cstdint>
#include <vector>

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

constexpr Rgba rgba(int r, int g, int b, int a = 255) {
    return Rgba{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), static_cast<uint8_t>(a)};
}

// Linear blend of two colours, t from 0 (a) to 1 (b), alpha included.
Rgba mix(Rgba a, Rgba b, double t);

// An RGBA picture of 8 bits per channel, rows from the top. Drawing clips to the picture;
// shapes are drawn with soft (anti-aliased) edges and blended over what is there.
class Picture {
public:
    Picture() = default;
    Picture(int width, int height, Rgba fill = rgba(0, 0, 0, 0));

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }

    Rgba get(int x, int y) const;
    void set(int x, int y, Rgba c);
    // Blends c over the pixel with c's alpha scaled by coverage (0..1).
    void blend(int x, int y, Rgba c, double coverage = 1.0);

    void fill(Rgba c);
    void fillRect(double x, double y, double w, double h, Rgba c);
    void fillRoundRect(double x, double y, double w, double h, double radius, Rgba c);
    void strokeRoundRect(double x, double y, double w, double h, double radius, double thickness, Rgba c);
    void fillCircle(double cx, double cy, double radius, Rgba c);
    void fillEllipse(double cx, double cy, double rx, double ry, Rgba c);
    void line(double x0, double y0, double x1, double y1, double thickness, Rgba c);
    void fillPolygon(const std::vector<double>& xy, Rgba c);
    // Top colour to bottom colour over rows y0..y1 (whole width), replacing the pixels.
    void verticalGradient(int y0, int y1, Rgba top, Rgba bottom);
    // Copies src onto this picture with its top-left at (x, y), blending by src's alpha.
    void draw(const Picture& src, int x, int y);

private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
};
