#include <algorithm>
#include <cmath>

#include "tools/data_set.h"
#include "tools/file_output.h"
#include "tools/png_writer.h"
#include "tools/random.h"

// The six panels of the box around the arena. The side panels are 4096 high and reach from
// 1024 below the floor's top to 3072 above it, so the floor's level lies three quarters of the
// way down their picture: sky and mountains above that line, a hazy plain below. The panel
// under the floor shows that plain far below, the one over it the sky.

namespace {

constexpr int kSize = 512;

double fractal(double x, double y, int cells, uint64_t seed) {
    double sum = 0, amp = 0.5, norm = 0;
    for (int o = 0; o < 4; ++o) {
        sum += amp * tileNoise(x * (1 << o), y * (1 << o), cells << o, seed + static_cast<uint64_t>(o));
        norm += amp;
        amp *= 0.5;
    }
    return sum / norm;
}

Picture sidePanel() {
    Picture p(kSize, kSize);
    const int horizon = kSize * 3 / 4;
    p.verticalGradient(0, horizon, rgba(40, 80, 170), rgba(185, 210, 235));
    // Clouds in the upper sky.
    for (int y = 0; y < horizon; ++y)
        for (int x = 0; x < kSize; ++x) {
            double n = fractal(x / 128.0, y / 64.0, 4, 101);
            double c = std::clamp((n - 0.55) * 3.0, 0.0, 1.0) * (1.0 - static_cast<double>(y) / horizon);
            if (c > 0) p.blend(x, y, rgba(255, 255, 255), c * 0.8);
        }
    // Two ranges of mountains on the horizon, the far one paler; they tile around the box.
    for (int range = 0; range < 2; ++range) {
        Rgba colour = range == 0 ? rgba(120, 140, 175) : rgba(70, 95, 110);
        double height = range == 0 ? 70 : 40;
        for (int x = 0; x < kSize; ++x) {
            double n = fractal(x / 128.0, range * 3.0, 4, 201 + static_cast<uint64_t>(range));
            int top = horizon - static_cast<int>(height * (0.3 + n));
            for (int y = top; y < horizon; ++y) p.set(x, y, colour);
        }
    }
    // The plain below the floor's level, fading into haze.
    for (int y = horizon; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            double n = fractal(x / 64.0, y / 64.0, 8, 301);
            double t = static_cast<double>(y - horizon) / (kSize - horizon);
            Rgba ground = rgba(60 + static_cast<int>(30 * n), 90 + static_cast<int>(40 * n), 55);
            p.set(x, y, mix(rgba(150, 175, 190), ground, std::min(1.0, t * 2.0)));
        }
    return p;
}

Picture overPanel() {
    Picture p(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            double n = fractal(x / 128.0, y / 128.0, 4, 401);
            double c = std::clamp((n - 0.5) * 2.5, 0.0, 1.0);
            p.set(x, y, mix(rgba(45, 90, 180), rgba(240, 245, 255), c * 0.85));
        }
    return p;
}

Picture underPanel() {
    Picture p(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            double n = fractal(x / 128.0, y / 128.0, 4, 501);
            double field = tileNoise(x / 32.0, y / 32.0, 16, 502);
            Rgba grass = rgba(55 + static_cast<int>(40 * n), 95 + static_cast<int>(50 * n), 50);
            if (field > 0.7) grass = mix(grass, rgba(150, 140, 80), 0.5);
            p.set(x, y, mix(grass, rgba(150, 175, 190), 0.35));
        }
    return p;
}

}  // namespace

bool writeBackgrounds(const std::string& root) {
    std::string folder = root + "/image";
    if (!makeFolders(folder)) return false;
    bool ok = writePNG(folder + "/bg_side.png", sidePanel());
    ok = writePNG(folder + "/bg_over.png", overPanel()) && ok;
    ok = writePNG(folder + "/bg_under.png", underPanel()) && ok;
    return ok;
}
