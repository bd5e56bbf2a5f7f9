/*
 * Holds an RGBA image as 4 bytes per pixel, row by row from the top, and draws anti-aliased shapes
 * into it. Each shape scans its bounding box, padded by one pixel, and turns the signed distance
 * from each pixel centre into a coverage. It then passes that coverage to blend, which composites
 * straight (not premultiplied) alpha over the pixel. fillPolygon instead measures coverage by
 * scanline spans. get, set and blend all ignore coordinates outside the picture, which is how
 * every drawing call clips.
 */
#include "tools/picture.h"

#include <algorithm>
#include <cmath>

#include "tools/random.h"

namespace {

// Clamps before rounding, so 300.0 gives 255 and -3.0 gives 0 instead of wrapping.
uint8_t clampByte(double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 255.0))); }

// Coverage of a pixel by a shape from its signed distance (negative inside), one pixel of soft edge.
double coverageFromDistance(double d) { return std::clamp(0.5 - d, 0.0, 1.0); }

// Folds the point into one quadrant about the centre and measures how far it lies past the
// rectangle shrunk by r. Example: x=y=0, w=h=10, r=0 and point (5,-1) give qx=-5, qy=1 and a
// distance of 1 outside.
double roundRectDistance(double px, double py, double x, double y, double w, double h, double r) {
    double cx = x + w * 0.5, cy = y + h * 0.5;
    double qx = std::fabs(px - cx) - (w * 0.5 - r);
    double qy = std::fabs(py - cy) - (h * 0.5 - r);
    double ox = std::max(qx, 0.0), oy = std::max(qy, 0.0);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0) - r;
}

}   // namespace

// Works per channel in double; a t outside 0..1 extrapolates, and clampByte keeps the result a
// byte. Example: 100 to 200 at t=0.25 gives 125.
Rgba mix(Rgba a, Rgba b, double t) {
    auto m = [t](uint8_t p, uint8_t q) { return clampByte(p + (q - p) * t); };
    return Rgba{m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

// Value noise that repeats every `cells` units, because lattice indices wrap; `cells` must be
// positive for the modulo. Each lattice point reseeds a Random from the seed and its wrapped
// indices, so the same corner always yields the same value.
double tileNoise(double x, double y, int cells, uint64_t seed) {
    auto lattice = [cells, seed](int ix, int iy) {
        // Adding cells before the second modulo maps negatives into range: -1 with 16 cells
        // becomes 15.
        ix = ((ix % cells) + cells) % cells;
        iy = ((iy % cells) + cells) % cells;
        Random r(seed * 1000003ull + static_cast<uint64_t>(iy) * 7919ull + static_cast<uint64_t>(ix));
        return r.unit();
    };
    double fx = std::floor(x), fy = std::floor(y);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    double tx = x - fx, ty = y - fy;
    // Smoothstep 3t²-2t³ flattens the slope at the lattice points; t=0.25 becomes 0.15625.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    double a = lattice(ix, iy), b = lattice(ix + 1, iy);
    double c = lattice(ix, iy + 1), d = lattice(ix + 1, iy + 1);
    // Interpolates along x on the two rows, then between those results along y.
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// Negative sizes become 0, giving an empty buffer; fill then writes the colour over the zeroed
// bytes.
Picture::Picture(int width, int height, Rgba fillColour)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), pixels_(static_cast<size_t>(width_) * height_ * 4) {
    fill(fillColour);
}

Rgba Picture::get(int x, int y) const {
    // Outside the picture it reads as fully transparent black.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return rgba(0, 0, 0, 0);
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return Rgba{p[0], p[1], p[2], p[3]};
}

void Picture::set(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

void Picture::blend(int x, int y, Rgba c, double coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    double sa = c.a / 255.0 * std::clamp(coverage, 0.0, 1.0);
    // Returning here also keeps oa positive below, since oa >= sa.
    if (sa <= 0.0) return;
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    double da = p[3] / 255.0;
    double oa = sa + da * (1.0 - sa);
    // Colours are weighted by their alphas and divided by the result alpha. Example: red at sa=0.5
    // over opaque black gives oa=1 and r=127.5→128.
    auto channel = [&](uint8_t s, uint8_t d) { return clampByte((s * sa + d * da * (1.0 - sa)) / oa); };
    p[0] = channel(c.r, p[0]);
    p[1] = channel(c.g, p[1]);
    p[2] = channel(c.b, p[2]);
    p[3] = clampByte(oa * 255.0);
}

void Picture::fill(Rgba c) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) set(x, y, c);
}

void Picture::fillRect(double x, double y, double w, double h, Rgba c) { fillRoundRect(x, y, w, h, 0.0, c); }

void Picture::fillRoundRect(double x, double y, double w, double h, double radius, Rgba c) {
    // Capping the radius at half the shorter side keeps the shrunk inner rectangle from going
    // negative; fillRect passes 0 for square corners.
    radius = std::clamp(radius, 0.0, std::min(w, h) * 0.5);
    int x0 = static_cast<int>(std::floor(x)) - 1, x1 = static_cast<int>(std::ceil(x + w)) + 1;
    int y0 = static_cast<int>(std::floor(y)) - 1, y1 = static_cast<int>(std::ceil(y + h)) + 1;
    for (int py = y0; py <= y1; ++py)
        for (int px = x0; px <= x1; ++px)
            blend(px, py, c, coverageFromDistance(roundRectDistance(px + 0.5, py + 0.5, x, y, w, h, radius)));
}

void Picture::strokeRoundRect(double x, double y, double w, double h, double radius, double thickness, Rgba c) {
    int x0 = static_cast<int>(std::floor(x)) - 1, x1 = static_cast<int>(std::ceil(x + w)) + 1;
    int y0 = static_cast<int>(std::floor(y)) - 1, y1 = static_cast<int>(std::ceil(y + h)) + 1;
    for (int py = y0; py <= y1; ++py)
        for (int px = x0; px <= x1; ++px) {
            double d = roundRectDistance(px + 0.5, py + 0.5, x, y, w, h, radius);
            // Inside the band from the outline inward by the thickness.
            double band = std::max(d, -d - thickness);
            blend(px, py, c, coverageFromDistance(band));
        }
}

void Picture::fillCircle(double cx, double cy, double radius, Rgba c) { fillEllipse(cx, cy, radius, radius, c); }

void Picture::fillEllipse(double cx, double cy, double rx, double ry, Rgba c) {
    // A zero or negative radius draws nothing.
    if (rx <= 0 || ry <= 0) return;
    int x0 = static_cast<int>(std::floor(cx - rx)) - 1, x1 = static_cast<int>(std::ceil(cx + rx)) + 1;
    int y0 = static_cast<int>(std::floor(cy - ry)) - 1, y1 = static_cast<int>(std::ceil(cy + ry)) + 1;
    double r = std::min(rx, ry);
    for (int py = y0; py <= y1; ++py)
        for (int px = x0; px <= x1; ++px) {
            double dx = (px + 0.5 - cx) / rx, dy = (py + 0.5 - cy) / ry;
            // Scales the normalised radial distance by the smaller radius; this is exact for
            // circles and approximate along the longer axis.
            double d = (std::sqrt(dx * dx + dy * dy) - 1.0) * r;
            blend(px, py, c, coverageFromDistance(d));
        }
}

void Picture::line(double x0, double y0, double x1, double y1, double thickness, Rgba c) {
    double half = thickness * 0.5;
    int bx0 = static_cast<int>(std::floor(std::min(x0, x1) - half)) - 1;
    int bx1 = static_cast<int>(std::ceil(std::max(x0, x1) + half)) + 1;
    int by0 = static_cast<int>(std::floor(std::min(y0, y1) - half)) - 1;
    int by1 = static_cast<int>(std::ceil(std::max(y0, y1) + half)) + 1;
    double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    for (int py = by0; py <= by1; ++py)
        for (int px = bx0; px <= bx1; ++px) {
            double qx = px + 0.5 - x0, qy = py + 0.5 - y0;
            // Projects onto the segment and clamps to its ends, giving round caps; a zero-length
            // segment draws a dot of radius half.
            double t = len2 > 0 ? std::clamp((qx * dx + qy * dy) / len2, 0.0, 1.0) : 0.0;
            double ex = qx - t * dx, ey = qy - t * dy;
            blend(px, py, c, coverageFromDistance(std::sqrt(ex * ex + ey * ey) - half));
        }
}

void Picture::fillPolygon(const std::vector<double>& xy, Rgba c) {
    size_t n = xy.size() / 2;
    // Integer division drops an odd trailing value.
    if (n < 3) return;
    double minY = xy[1], maxY = xy[1];
    for (size_t i = 0; i < n; ++i) {
        minY = std::min(minY, xy[2 * i + 1]);
        maxY = std::max(maxY, xy[2 * i + 1]);
    }
    // Four sub-rows per pixel row for soft top and bottom edges; x coverage by span overlap.
    const int sub = 4;
    int y0 = std::max(0, static_cast<int>(std::floor(minY)));
    int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(maxY)));
    std::vector<double> cover(static_cast<size_t>(width_));
    for (int py = y0; py <= y1; ++py) {
        std::fill(cover.begin(), cover.end(), 0.0);
        for (int s = 0; s < sub; ++s) {
            // Sub-row centres lie at 0.125, 0.375, 0.625 and 0.875 of the row.
            double sy = py + (s + 0.5) / sub;
            std::vector<double> xs;
            for (size_t i = 0; i < n; ++i) {
                double ax = xy[2 * i], ay = xy[2 * i + 1];
                double bx = xy[2 * ((i + 1) % n)], by = xy[2 * ((i + 1) % n) + 1];
                // The half-open test counts a vertex on the scanline once and skips horizontal
                // edges, so by-ay is never zero.
                if ((ay <= sy && by > sy) || (by <= sy && ay > sy))
                    xs.push_back(ax + (sy - ay) / (by - ay) * (bx - ax));
            }
            std::sort(xs.begin(), xs.end());
            // Sorted crossings are paired into spans, which fills by the even-odd rule.
            for (size_t k = 0; k + 1 < xs.size(); k += 2) {
                double a = xs[k], b = xs[k + 1];
                int ia = std::max(0, static_cast<int>(std::floor(a)));
                int ib = std::min(width_ - 1, static_cast<int>(std::floor(b)));
                for (int px = ia; px <= ib; ++px) {
                    // Adds each pixel's overlap with the span, weighted by 1/4. A span from 2.5 to
                    // 4.25 adds 0.125 to pixel 2, 0.25 to pixel 3 and 0.0625 to pixel 4.
                    double l = std::max(a, static_cast<double>(px)), r = std::min(b, px + 1.0);
                    if (r > l) cover[static_cast<size_t>(px)] += (r - l) / sub;
                }
            }
        }
        for (int px = 0; px < width_; ++px)
            if (cover[static_cast<size_t>(px)] > 0) blend(px, py, c, cover[static_cast<size_t>(px)]);
    }
}

void Picture::verticalGradient(int y0, int y1, Rgba top, Rgba bottom) {
    for (int y = std::max(0, y0); y <= std::min(height_ - 1, y1); ++y) {
        // t comes from the unclipped y0..y1, so a gradient partly off the picture keeps its
        // colours; when y1 <= y0, every row gets the top colour.
        double t = y1 > y0 ? static_cast<double>(y - y0) / (y1 - y0) : 0.0;
        Rgba c = mix(top, bottom, t);
        for (int x = 0; x < width_; ++x) set(x, y, c);
    }
}

// blend clips the destination and uses src's alpha at full coverage.
void Picture::draw(const Picture& src, int x, int y) {
    for (int sy = 0; sy < src.height(); ++sy)
        for (int sx = 0; sx < src.width(); ++sx) blend(x + sx, y + sy, src.get(sx, sy));
}
