#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tools/data_set.h"
#include "tools/file_output.h"
#include "tools/geometry.h"
#include "tools/png_writer.h"
#include "tools/random.h"

// The six panels of the box around the arena: 4096 wide, the sides at x and z = +-2048 reaching
// from y -1024 to 3072, the panel under the floor at y -1010 and the one over it at y 3060. Each
// picture is what an eye in the middle of the box, at the camera's usual height, sees through its
// panel of one world outside: land spread out at the height of the under panel and running off to
// a hazy horizon, mountains standing on that horizon, and a sky whose clouds lie at the height of
// the over panel. Where two panels meet they show the same point of that world, so the box has no
// seams: a side's bottom row is the under panel's edge, its row at the over panel's height is the
// over panel's edge, and the sides, which all show one picture, repeat from one edge to the other.
//
// The four sides sharing one picture make the world beyond the box repeat every quarter turn. So
// near their edges the under and over panels show their land and clouds as seen "around" the box
// (by the place across the side panel and the distance out), and only further in a plain map of
// their own. The edges therefore look the same on all four sides and after any quarter turn of a
// panel: the over panel may lie either way round.
//
// The pictures are 1024 pixels square, four units of the box a pixel: about what one pixel of
// the 800 x 450 window spans on the side panels seen from the arena (a 45-degree view 450 pixels
// high spans 3.8 units a pixel 2048 away), so finer pictures would only cost decoding time and
// memory without showing on screen.

namespace {

constexpr int kSize = 1024;
constexpr double kHalf = 2048;      // half the box's width
constexpr double kSideTop = 3072;   // the sides' top edge
constexpr double kEye = 100;        // height of the eye the pictures are drawn for
constexpr double kCeiling = 3060;   // height of the over panel: the clouds
constexpr double kGround = -1010;   // height of the under panel: the land
constexpr double kHazeDistance = 24000;

double smoothstep(double e0, double e1, double x) {
    double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// Value noise in 0..1 on a lattice of unit cells, repeating every period cells along x (never
// along y).
double valueNoise(double x, double y, int64_t period, uint64_t seed) {
    auto lattice = [period, seed](int64_t ix, int64_t iy) {
        // The callers stay within a period or two of 0, so the wrap is a step or two.
        while (ix >= period) ix -= period;
        while (ix < 0) ix += period;
        Random r(seed * 1000003ull + static_cast<uint64_t>(iy) * 7919ull + static_cast<uint64_t>(ix) * 104729ull);
        return r.unit();
    };
    double fx = std::floor(x), fy = std::floor(y);
    int64_t ix = static_cast<int64_t>(fx), iy = static_cast<int64_t>(fy);
    double tx = x - fx, ty = y - fy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    double a = lattice(ix, iy), b = lattice(ix + 1, iy), c = lattice(ix, iy + 1), d = lattice(ix + 1, iy + 1);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// Octaves of value noise, each twice as fine and half as strong, in 0..1.
double fractal(double x, double y, int64_t period, uint64_t seed, int octaves) {
    double sum = 0, amp = 0.5, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        double k = static_cast<double>(1 << o);
        sum += amp * valueNoise(x * k, y * k, period << o, seed + static_cast<uint64_t>(o) * 31);
        norm += amp;
        amp *= 0.5;
    }
    return sum / norm;
}

// A point of the world outside seen from the middle of the box, in polar terms about the box's
// upright axis: turn, the share of the quarter turn that the side panel it lies beyond spans
// (0..1, in the side picture's left-to-right order), and reach, its level distance from the axis.
struct Around {
    double turn, reach;
};

// The quarter turn seen through a side panel, from its place across the panel (-2048..2048
// from its left edge to its right edge) at the wall's distance.
double turnAcross(double across) { return (std::atan2(across, kHalf) + kPi / 4) / (kPi / 2); }

// The same for a point (x, z) of the under or over panel. Each side panel's picture runs left
// to right, seen from inside: toward +z on the +x side, -x on the +z side, -z on the -x side and
// +x on the -z side; so the turn runs on round the box and is 1 on one side of a corner where it
// is 0 on the other.
Around around(double x, double z) {
    double across, out;
    if (x >= std::fabs(z)) {
        out = x, across = z;
    } else if (z >= std::fabs(x)) {
        out = z, across = -x;
    } else if (-x >= std::fabs(z)) {
        out = -x, across = -z;
    } else {
        out = -z, across = x;
    }
    return {(std::atan2(across, std::max(out, 1e-9)) + kPi / 4) / (kPi / 2), std::max(std::sqrt(x * x + z * z), 1.0)};
}

// Noise of a pattern of the world outside with the given cells per quarter turn: the cells keep
// their shape as they spread out (their size grows with the reach), so that the pattern repeats
// every quarter turn and runs on smoothly across the lines beyond the box's corners.
double aroundNoise(Around p, int cells, uint64_t seed, int octaves) {
    return fractal(p.turn * cells, cells / (kPi / 2) * std::log(p.reach / kHalf), cells, seed, octaves);
}

// The same pattern as a plain map of the under or over panel, cells of the size the pattern has
// around the box 1600 out from the middle.
double plainCell(int cells) { return 1600.0 * (kPi / 2) / cells; }

double plainNoise(double x, double z, int cells, uint64_t seed, int octaves) {
    double cell = plainCell(cells);
    return fractal(x / cell + 64, z / cell + 64, int64_t{1} << 40, seed + 7, octaves);
}

// Share of the plain map in the under and over panels: all of it in the middle, none near their
// edges.
double plainShare(double r) { return 1 - smoothstep(1100, 1850, r); }

double panelNoise(double x, double z, int cells, uint64_t seed, int octaves) {
    double w = plainShare(std::max(std::fabs(x), std::fabs(z)));
    double a = w < 1 ? aroundNoise(around(x, z), cells, seed, octaves) : 0;
    double b = w > 0 ? plainNoise(x, z, cells, seed, octaves) : 0;
    return a + (b - a) * w;
}

// --- the sky ---

const Rgba kHaze = rgba(196, 212, 228);

double haze(double distance) { return 1 - std::exp(-distance / kHazeDistance); }

// The sky's colour by height above the horizon (radians): pale at the horizon, deep at the top.
Rgba skyColour(double elevation) {
    double t = std::clamp(elevation / (kPi / 2), 0.0, 1.0);
    Rgba low = mix(kHaze, rgba(125, 165, 220), smoothstep(0.0, 0.18, t));
    return mix(low, rgba(42, 88, 178), smoothstep(0.12, 0.9, t));
}

// Clouds from their density (0..1), seen from the given distance.
Rgba withClouds(Rgba sky, double density, double distance) {
    double cover = smoothstep(0.5, 0.7, density) * (1 - haze(distance));
    Rgba cloud = mix(rgba(206, 214, 230), rgba(252, 252, 255), smoothstep(0.58, 0.8, density));
    return mix(sky, cloud, cover * 0.95);
}

// --- the land ---

struct LandNoise {
    double tone, forest, farmland, river;
};

// The land's colour from its noises; fields are the cells of a grid of the farmland's own.
Rgba landColour(const LandNoise& n, double fieldA, double fieldB, double fieldShare, double distance) {
    Rgba c = mix(rgba(84, 124, 58), rgba(132, 152, 74), n.tone);
    double farm = smoothstep(0.52, 0.56, n.farmland) * fieldShare;
    if (farm > 0) {
        const Rgba crops[4] = {rgba(176, 164, 92), rgba(126, 104, 72), rgba(104, 146, 62), rgba(150, 152, 84)};
        double fa = std::floor(fieldA), fb = std::floor(fieldB);
        Random r(static_cast<uint64_t>(static_cast<int64_t>(fa) * 92821 + static_cast<int64_t>(fb) * 689287 + 5));
        Rgba crop = crops[r.next() % 4];
        // Hedges along the fields' borders.
        double ea = std::min(fieldA - fa, 1 - (fieldA - fa)), eb = std::min(fieldB - fb, 1 - (fieldB - fb));
        if (std::min(ea, eb) < 0.05) crop = rgba(70, 96, 52);
        c = mix(c, crop, farm);
    }
    double woods = smoothstep(0.56, 0.6, n.forest);
    if (woods > 0) c = mix(c, mix(rgba(34, 62, 34), rgba(58, 88, 46), n.tone), woods);
    double water = 1 - smoothstep(0.01, 0.016, std::fabs(n.river - 0.5));
    if (water > 0) c = mix(c, rgba(74, 112, 140), water);
    return mix(c, kHaze, haze(distance));
}

LandNoise aroundLand(Around p) {
    return {aroundNoise(p, 24, 601, 3), aroundNoise(p, 6, 602, 4), aroundNoise(p, 4, 603, 2),
            aroundNoise(p, 2, 604, 3)};
}

LandNoise panelLand(double x, double z) {
    return {panelNoise(x, z, 24, 601, 3), panelNoise(x, z, 6, 602, 4), panelNoise(x, z, 4, 603, 2),
            panelNoise(x, z, 2, 604, 3)};
}

constexpr int kFieldCells = 12;

// The fields' grid around the box runs aslant of its polar terms, which keep shapes, so that it
// looks like a plain grid turned half a right angle wherever it is seen, not one of fields
// pointing at the arena.
double fieldA(Around p) { return p.turn * kFieldCells + kFieldCells / (kPi / 2) * std::log(p.reach / kHalf) + 64; }
double fieldB(Around p) { return p.turn * kFieldCells - kFieldCells / (kPi / 2) * std::log(p.reach / kHalf) + 64; }

// --- the mountains on the horizon ---

struct Range {
    double base, height;   // above the eye
    int cells;
    uint64_t seed;
    Rgba rock, snow;
    double snowLine;   // above the eye; above the range's top for none
    double hazeTop;    // the haze over its peaks; its foot stands in the horizon's haze
};

const Range kRanges[2] = {
    {70, 380, 5, 201, rgba(104, 118, 148), rgba(236, 240, 248), 300, 0.42},
    {25, 210, 9, 202, rgba(58, 82, 70), rgba(0, 0, 0), 1e9, 0.2},
};

// The ridge of a range above the eye at the place u across the side.
double ridge(const Range& m, double u) {
    double n = fractal(u * m.cells, 0.5, m.cells, m.seed, 6);
    return m.base + m.height * std::pow(n, 1.4) * 1.6;
}

Picture sidePanel() {
    Picture p(kSize, kSize);
    const double unit = 4096.0 / kSize;   // box units per pixel
    for (int i = 0; i < kSize; ++i) {
        const double u = (i + 0.5) / kSize;
        const double across = -kHalf + 4096.0 * u;
        const double turn = turnAcross(across);
        const double flat = std::sqrt(kHalf * kHalf + across * across);   // from the eye to the wall, level
        double ridges[2], slopes[2];
        for (int k = 0; k < 2; ++k) {
            ridges[k] = ridge(kRanges[k], u);
            slopes[k] = (ridge(kRanges[k], u + 0.5 / kSize) - ridge(kRanges[k], u - 0.5 / kSize)) / unit;
        }
        for (int j = 0; j < kSize; ++j) {
            const double y = kSideTop - (j + 0.5) * unit;
            const double rise = y - kEye;
            const double toWall = std::sqrt(flat * flat + rise * rise);
            Rgba c;
            if (rise > 0) {
                // The sky, with the clouds where the line of sight meets their layer.
                double k = (kCeiling - kEye) / rise;
                c = withClouds(skyColour(std::atan2(rise, flat)), aroundNoise({turn, flat * k}, 6, 701, 5), k * toWall);
            } else {
                // The land where the line of sight meets it.
                double k = (kEye - kGround) / std::max(-rise, 1e-6);
                Around a{turn, flat * k};
                c = landColour(aroundLand(a), fieldA(a), fieldB(a), 1, k * toWall);
            }
            // The mountains, the far range first, each with a soft edge one pixel wide.
            for (int k = 0; k < 2; ++k) {
                const Range& m = kRanges[k];
                double cover = std::clamp((ridges[k] - rise) / unit + 0.5, 0.0, 1.0);
                if (cover <= 0 || rise < 0) continue;
                double height = std::clamp(rise / ridges[k], 0.0, 1.0);
                // Rock with gullies: a height field over the range's face, lit from its slopes.
                // 112 cells across the side, about 37 units each, repeating with the side.
                const double gx = u * 112, gy = y / 36.6;
                double grain = fractal(gx, gy, 112, m.seed + 50, 3);
                double east = fractal(gx + 0.35, gy, 112, m.seed + 50, 3);
                Rgba rock = mix(m.rock, rgba(m.rock.r + 30, m.rock.g + 30, m.rock.b + 30), grain);
                // Slopes that rise to the right face the light.
                double lit = std::clamp(0.5 + slopes[k] * 0.6 + (east - grain) * 3.0, 0.0, 1.0);
                rock = mix(mix(rock, rgba(0, 0, 0), 0.22), mix(rock, rgba(255, 255, 255), 0.14), lit);
                double snowLine = m.snowLine + 40 * (grain - 0.5);
                if (rise > snowLine)
                    rock = mix(rock, mix(m.snow, rgba(190, 200, 220), 1 - lit), smoothstep(0, 12, rise - snowLine));
                double foot = (1 - smoothstep(0, 1, height)) * (1 - smoothstep(0, 1, height));
                Rgba seen = mix(rock, kHaze, m.hazeTop + (1 - m.hazeTop) * foot);
                c = mix(c, seen, cover);
            }
            p.set(i, j, c);
        }
    }
    return p;
}

// The over panel: its pixel (i, j) lies at x -2048 + 4 i, z 2048 - 4 j: the panel looks up
// with its picture's top toward +z. (Laid the other way round, its edges still join, see above.)
Picture overPanel() {
    Picture p(kSize, kSize);
    const double unit = 4096.0 / kSize, height = kCeiling - kEye;
    for (int j = 0; j < kSize; ++j)
        for (int i = 0; i < kSize; ++i) {
            const double x = -kHalf + (i + 0.5) * unit, z = kHalf - (j + 0.5) * unit;
            const double level = std::sqrt(x * x + z * z);
            const double distance = std::sqrt(level * level + height * height);
            p.set(i, j, withClouds(skyColour(std::atan2(height, level)), panelNoise(x, z, 6, 701, 5), distance));
        }
    return p;
}

// The under panel: its pixel (i, j) lies at x -2048 + 4 i, z -2048 + 4 j: the panel looks down
// with its picture's top toward -z.
Picture underPanel() {
    Picture p(kSize, kSize);
    const double unit = 4096.0 / kSize, depth = kEye - kGround;
    for (int j = 0; j < kSize; ++j)
        for (int i = 0; i < kSize; ++i) {
            const double x = -kHalf + (i + 0.5) * unit, z = -kHalf + (j + 0.5) * unit;
            const double r = std::max(std::fabs(x), std::fabs(z));
            const double distance = std::sqrt(x * x + z * z + depth * depth);
            // The fields follow the plain map's grid in the middle and the grid around the box
            // near the edges; where the two meet there are none.
            const double w = plainShare(r);
            const Around a = around(x, z);
            // The plain map's fields are turned a third of a right angle.
            const double cell = plainCell(kFieldCells) / std::sqrt(2.0);
            const double along = (0.866 * x + 0.5 * z) / cell, aside = (0.866 * z - 0.5 * x) / cell;
            const double fa = w > 0.5 ? along + 64 : fieldA(a), fb = w > 0.5 ? aside + 64 : fieldB(a);
            const double share = smoothstep(0.5, 0.9, std::fabs(2 * w - 1));
            p.set(i, j, landColour(panelLand(x, z), fa, fb, share, distance));
        }
    return p;
}

}   // namespace

bool writeBackgrounds(const std::string& root) {
    std::string folder = root + "/image";
    if (!makeFolders(folder)) return false;
    bool ok = writePNG(folder + "/bg_side.png", sidePanel());
    ok = writePNG(folder + "/bg_over.png", overPanel()) && ok;
    ok = writePNG(folder + "/bg_under.png", underPanel()) && ok;
    return ok;
}
